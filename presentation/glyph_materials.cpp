#include "presentation/glyph_materials.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/assets.h"
#include "presentation/font_my.h"
#include "presentation/sample_sprite.h"

namespace {

constexpr char32_t kHeart = 0x2665;
constexpr char32_t kStar = 0x2605;

struct GlyphSet {
    engine::MaterialRef digits[10];
    engine::MaterialRef letters[26];
    engine::MaterialRef plus, minus, comma, dot, slash, colon, dollar, star, null, like, likeBig;
};

using ColorKey = std::tuple<float, float, float, float>;
ColorKey Key(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
using SetKey = std::tuple<std::string, int, ColorKey, ColorKey, ColorKey>;

engine::MaterialRef Glyph(const std::string& font, char32_t cp, int px, engine::Color color, std::string name) {
    return engine::MakeMaterial(std::move(name), engine::Assets::GlyphTexture(font, cp, px), color);
}

std::map<SetKey, std::unique_ptr<GlyphSet>>& Sets() {
    static std::map<SetKey, std::unique_ptr<GlyphSet>> sets;
    return sets;
}

// Keyed by the texture's address: cleared with the sets, so a texture made
// after a reset at a reused address never finds an old quad.
std::map<std::pair<const engine::Texture*, float>, engine::MeshRef>& Meshes() {
    static std::map<std::pair<const engine::Texture*, float>, engine::MeshRef> meshes;
    return meshes;
}

const GlyphSet& SetFor(const GlyphStyle& style) {
    auto& sets = Sets();
    const int px = style.pixelHeight > 0 ? style.pixelHeight : 1;
    SetKey key{style.font, px, Key(style.color), Key(style.likeColor), Key(style.starColor)};
    if (auto it = sets.find(key); it != sets.end()) return *it->second;

    auto set = std::make_unique<GlyphSet>();
    const std::string& f = style.font;
    const engine::Color c = style.color;
    for (int i = 0; i < 10; ++i)
        set->digits[i] = Glyph(f, static_cast<char32_t>('0' + i), px, c, "Mat" + std::to_string(i));
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        set->letters[i] = Glyph(f, static_cast<char32_t>(letter), px, c, std::string("Mat") + letter);
    }
    set->plus = Glyph(f, '+', px, c, "MatPlus");
    set->minus = Glyph(f, '-', px, c, "MatMinus");
    set->comma = Glyph(f, ',', px, c, "MatComma");
    set->dot = Glyph(f, '.', px, c, "MatDot");
    set->slash = Glyph(f, '/', px, c, "MatSlash");
    set->colon = Glyph(f, ':', px, c, "MatColon");
    set->dollar = Glyph(f, '$', px, c, "MatDollar");
    set->star = Glyph(f, kStar, px, style.starColor, "MatStar");
    // The blank keeps the width of a space and draws nothing.
    set->null = Glyph(f, ' ', px, engine::Color{1, 1, 1, 0}, "MatNull");
    set->like = Glyph(f, kHeart, px, style.likeColor, "MatLike");
    set->likeBig = Glyph(f, kHeart, static_cast<int>(std::lround(static_cast<float>(px) * 1.35f)), style.likeColor, "MatLikeBig");
    const GlyphSet& out = *set;
    sets.emplace(std::move(key), std::move(set));
    return out;
}

}  // namespace

void ApplyGlyphMaterials(FontMy& label, const GlyphStyle& style) {
    const GlyphSet& s = SetFor(style);
    engine::MaterialRef* digits[10] = {&label.Mat0, &label.Mat1, &label.Mat2, &label.Mat3, &label.Mat4,
                                       &label.Mat5, &label.Mat6, &label.Mat7, &label.Mat8, &label.Mat9};
    for (int i = 0; i < 10; ++i) *digits[i] = s.digits[i];
    engine::MaterialRef* letters[26] = {&label.MatA, &label.MatB, &label.MatC, &label.MatD, &label.MatE, &label.MatF, &label.MatG,
                                        &label.MatH, &label.MatI, &label.MatJ, &label.MatK, &label.MatL, &label.MatM, &label.MatN,
                                        &label.MatO, &label.MatP, &label.MatQ, &label.MatR, &label.MatS, &label.MatT, &label.MatU,
                                        &label.MatV, &label.MatW, &label.MatX, &label.MatY, &label.MatZ};
    for (int i = 0; i < 26; ++i) *letters[i] = s.letters[i];
    label.MatPlus = s.plus;
    label.MatMinus = s.minus;
    label.MatComma = s.comma;
    label.MatDot = s.dot;
    label.MatSlash = s.slash;
    label.MatColon = s.colon;
    label.MatDollar = s.dollar;
    label.MatStar = s.star;
    label.MatNull = s.null;
    label.MatLike = s.like;
    label.MatLikeBig = s.likeBig;
}

engine::MeshRef GlyphQuad(const engine::Texture* texture, float factor) {
    auto& meshes = Meshes();
    if (!texture) return nullptr;
    auto key = std::make_pair(texture, factor);
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    engine::Vec2 size{factor * static_cast<float>(texture->width), factor * static_cast<float>(texture->height)};
    engine::MeshRef mesh = SampleSprite::CreateMesh(size, {0.5f, 0.5f}, {0, 0, 1, 1});
    meshes.emplace(key, mesh);
    return mesh;
}

void ClearGlyphMaterials() {
    Sets().clear();
    Meshes().clear();
}

float GlyphAdvance(int pixelHeight) { return std::round(static_cast<float>(pixelHeight) * 0.62f); }
