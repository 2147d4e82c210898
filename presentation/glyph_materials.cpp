/*
 * Makes the materials and quads that labels draw their characters with, and keeps them for reuse.
 * A style becomes a cache key: the first label of that style has one material built per row of
 * FontMyGlyphs(), and later labels are handed the same objects. Quads are cached apart, by texture
 * and factor. Both caches are function statics that start empty and are emptied together.
 */
#include "presentation/glyph_materials.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "presentation/font_my.h"
#include "presentation/sample_sprite.h"

namespace {

// One material per row of FontMyGlyphs(), in its order.
using GlyphSet = std::vector<engine::MaterialRef>;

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
    // Heights of zero or below become 1 before the key is built, so they share one set.
    const int px = style.pixelHeight > 0 ? style.pixelHeight : 1;
    SetKey key{style.font, px, Key(style.color), Key(style.likeColor), Key(style.starColor)};
    if (auto it = sets.find(key); it != sets.end()) return *it->second;

    auto set = std::make_unique<GlyphSet>();
    const std::string& f = style.font;
    // The big heart gets its own larger texture instead of a stretched quad: 32 gives 43.2,
    // rounded to 43.
    const int bigPx = static_cast<int>(std::lround(static_cast<float>(px) * 1.35f));
    using Look = FontMyGlyph::Look;
    // Each look must push exactly one material, because ApplyGlyphMaterials pairs row i with entry
    // i.
    for (const FontMyGlyph& g : FontMyGlyphs()) {
        switch (g.look) {
            case Look::Letter: set->push_back(Glyph(f, g.drawnFrom, px, style.color, g.name)); break;
            // The blank keeps the width of a space and draws nothing.
            case Look::Blank: set->push_back(Glyph(f, g.drawnFrom, px, engine::Color{1, 1, 1, 0}, g.name)); break;
            case Look::Star: set->push_back(Glyph(f, g.drawnFrom, px, style.starColor, g.name)); break;
            case Look::Like: set->push_back(Glyph(f, g.drawnFrom, px, style.likeColor, g.name)); break;
            case Look::LikeBig: set->push_back(Glyph(f, g.drawnFrom, bigPx, style.likeColor, g.name)); break;
        }
    }
    // Taken before the move. The set lives on the heap, so the reference holds until the cache is
    // cleared.
    const GlyphSet& out = *set;
    sets.emplace(std::move(key), std::move(set));
    return out;
}

}  // namespace

void ApplyGlyphMaterials(FontMy& label, const GlyphStyle& style) {
    const GlyphSet& set = SetFor(style);
    const std::span<const FontMyGlyph> glyphs = FontMyGlyphs();
    for (std::size_t i = 0; i < glyphs.size(); ++i) label.*glyphs[i].material = set[i];
}

engine::MeshRef GlyphQuad(const engine::Texture* texture, float factor) {
    auto& meshes = Meshes();
    if (!texture) return nullptr;
    auto key = std::make_pair(texture, factor);
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    // A 20 by 32 texture at factor 0.5 gives a quad of 10 by 16 units.
    engine::Vec2 size{factor * static_cast<float>(texture->width), factor * static_cast<float>(texture->height)};
    engine::MeshRef mesh = SampleSprite::CreateMesh(size, {0.5f, 0.5f}, {0, 0, 1, 1});
    meshes.emplace(key, mesh);
    return mesh;
}

void ClearGlyphMaterials() {
    Sets().clear();
    Meshes().clear();
}

// Rounded to whole units: a height of 32 gives 19.84, so slots stand 20 apart.
float GlyphAdvance(int pixelHeight) { return std::round(static_cast<float>(pixelHeight) * 0.62f); }
