/*
 * Lays a label's text out as a pool of child quads. SetText stores the string and Refresh does the
 * work: it decodes the UTF-8, measures a piece per character, breaks the pieces into lines and
 * hands the visible ones to Place, which takes quads from the pool in order. Bound pictures and
 * quad meshes live in function-level statics, so all labels share them. A label already laid out
 * doesn't notice a changed binding or look until Refresh runs again.
 */
#include "engine/ui_label.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/assets.h"
#include "engine/world.h"

namespace engine {

namespace {

std::map<char32_t, const Texture*>& Symbols() {
    static std::map<char32_t, const Texture*> symbols;
    return symbols;
}

}  // namespace

// Meshes are cached by exact width and height and stay cached, so changing a returned mesh changes
// it for every holder of that size.
MeshRef QuadMesh(Vec2 size) {
    static std::map<std::pair<float, float>, MeshRef> meshes;
    auto key = std::make_pair(size.x, size.y);
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    auto m = std::make_shared<Mesh>();
    const float hx = size.x / 2, hy = size.y / 2;
    m->vertices = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    meshes.emplace(key, m);
    return m;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; a stray continuation
        // byte, or 0xf8 and above, gives -1 and is treated as broken.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
        // A sequence cut off by the end of the text is refused here, before the loop could read
        // past it.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            // Each continuation byte adds six bits: 0xc3 0xa6 starts as 3 and becomes (3 << 6) |
            // 0x26 = 0xe6, 'æ'.
            if ((c & 0xc0) != 0x80) ok = false;
            else cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Skipping just the one byte lets decoding pick up again at the next: 0xc3 followed by
            // 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// A null picture removes the binding. The table holds a bare pointer, so the texture must outlive
// its binding.
void UILabel::BindSymbol(char32_t c, const Texture* picture) {
    if (picture) Symbols()[c] = picture;
    else Symbols().erase(c);
}

const Texture* UILabel::Symbol(char32_t c) {
    auto it = Symbols().find(c);
    return it == Symbols().end() ? nullptr : it->second;
}

void UILabel::ClearSymbols() { Symbols().clear(); }

void UILabel::SetText(std::string_view text) {
    // The same text is skipped once a layout exists, so after changing the colour or font call
    // Refresh, not SetText.
    if (laidOut_ && text == text_) return;
    text_.assign(text.data(), text.size());
    Refresh();
}

// Returns the pooled quad at this index, growing the pool as needed. Slots hold references rather
// than pointers, so a quad that was destroyed reads as null and is made anew.
GameObject* UILabel::Quad(std::size_t i) {
    while (quads_.size() <= i) quads_.emplace_back();
    if (GameObject* q = quads_[i].get()) return q;
    GameObject* q = world().CreateObject("char", &gameObject());
    q->layer = gameObject().layer;
    q->AddComponent<MeshFilter>();
    q->AddComponent<MeshRenderer>();
    quads_[i] = q->ref();
    return q;
}

void UILabel::Place(std::size_t& used, const Piece& p, Vec3 at, Color c) {
    GameObject* q = Quad(used++);
    q->localPosition = at;
    q->localScale = {1, 1, 1};
    q->GetComponent<MeshFilter>()->mesh = QuadMesh(p.size);
    auto* r = q->GetComponent<MeshRenderer>();
    const MaterialRef& m = r->sharedMaterial();
    // A material is made only when the picture or colour differs, so relaying mostly unchanged
    // text keeps the existing ones.
    if (!m || m->texture != p.texture || !(m->color == c)) r->SetMaterial(MakeMaterial("char", p.texture, c));
    if (!q->activeSelf()) q->SetActive(true);
}

void UILabel::Refresh() {
    // Keeps the height at one pixel or more, whatever pixelHeight was set to.
    const int px = std::max(1, pixelHeight);
    const float h = static_cast<float>(px);
    const std::u32string cps = DecodeUtf8(text_);

    // Pieces and their widths; a space is a piece with no picture.
    auto pieceOf = [&](char32_t cp) -> Piece {
        if (const Texture* t = Symbol(cp)) {
            // A bound picture is scaled to the text height and keeps its proportions: 64 by 32 at
            // height 28 is 56 wide. One with no height counts as square.
            const float ratio = t->height > 0 ? static_cast<float>(t->width) / static_cast<float>(t->height) : 1.0f;
            return {t, {h * ratio, h}, true};
        }
        const Texture* t = Assets::GlyphTexture(font, cp, px);
        return {t, {static_cast<float>(t->width), static_cast<float>(t->height)}, false};
    };

    // Lines: break at '\n', and at the last space before maxWidth.
    struct Line {
        std::size_t from, to;  // [from, to) in cps
        float width;
    };
    std::vector<Line> lines;
    std::vector<Piece> pieces(cps.size(), Piece{nullptr, {0, 0}, false});
    for (std::size_t i = 0; i < cps.size(); ++i)
        if (cps[i] != U'\n') pieces[i] = pieceOf(cps[i]);
    std::size_t from = 0;
    float width = 0;
    std::size_t lastSpace = std::u32string::npos;
    // Runs one step past the end so the last line is closed too; empty text therefore gives one
    // empty line.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            lines.push_back({from, i, width});
            from = i + 1;
            width = 0;
            lastSpace = std::u32string::npos;
            continue;
        }
        if (cps[i] == U' ') lastSpace = i;
        width += pieces[i].size.x;
        // The break goes at the last space, which belongs to neither line. A word wider than
        // maxWidth has no space to break at and stays whole; a space at the line's start doesn't
        // count, as it would leave an empty line.
        if (maxWidth > 0 && width > maxWidth && lastSpace != std::u32string::npos && lastSpace > from) {
            float w = 0;
            for (std::size_t k = from; k < lastSpace; ++k) w += pieces[k].size.x;
            lines.push_back({from, lastSpace, w});
            from = lastSpace + 1;
            width = 0;
            // Characters after the space were already counted on the old line, so the new width is
            // summed again. With widths 30, 30, 10 (space), 30, 30 and maxWidth 100, the last one
            // reaches 130: the first line gets 60 and the new one starts at 60.
            for (std::size_t k = from; k <= i; ++k) width += pieces[k].size.x;
            lastSpace = std::u32string::npos;
        }
    }

    // Place the quads: the block is centred on the label's origin vertically,
    // each line aligned on it horizontally.
    const float step = h * lineSpacing;
    // With height 20, spacing 1.5 and two lines, the step is 30 and the block 50, which puts the
    // line centres at 15 and -15.
    const float blockH = h + step * static_cast<float>(std::max<std::size_t>(lines.size(), 1) - 1);
    float blockW = 0;
    for (const Line& l : lines) blockW = std::max(blockW, l.width);
    std::size_t used = 0;
    drawn_.clear();
    const bool withShadow = shadow.a > 0;
    // Pass 0 places the shadows and pass 1 the characters. Shadows sit slightly deeper and take
    // the earlier quads; bound pictures get none.
    for (int pass = withShadow ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const Line& l = lines[li];
            float x = alignment == Align::Left ? 0 : alignment == Align::Center ? -l.width / 2 : -l.width;
            const float y = blockH / 2 - h / 2 - step * static_cast<float>(li);
            for (std::size_t i = l.from; i < l.to; ++i) {
                const Piece& p = pieces[i];
                const float cx = x + p.size.x / 2;
                x += p.size.x;
                // The pen has already moved by this point, so a space keeps its width without
                // using a quad.
                if (cps[i] == U' ' || !p.texture) continue;
                if (pass == 0) {
                    if (!p.symbol)
                        Place(used, p, {cx + shadowOffset.x, y + shadowOffset.y, 0.01f}, shadow);
                    continue;
                }
                // White leaves a bound picture in its own colours; glyphs take the label's colour.
                Place(used, p, {cx, y, 0}, p.symbol ? Color::White() : color);
                drawn_.push_back(cps[i]);
            }
        }
    }
    for (std::size_t i = used; i < quads_.size(); ++i)
        if (GameObject* q = quads_[i].get(); q && q->activeSelf()) q->SetActive(false);
    size_ = {blockW, lines.empty() ? 0 : blockH};
    laidOut_ = true;
    lines_ = static_cast<int>(lines.size());
}

}  // namespace engine
