// The pictures behind bitmap text: one glyph texture per character and pixel
// size (drawn by the backend from a font), one material per glyph shared by
// every label of the same look, and one quad mesh per glyph texture. The sets
// and meshes are cached for the whole run.
#pragma once
#include <string>

#include "engine/math.h"
#include "engine/render.h"

class FontMy;

// The look of a label: the font file in fonts/ (empty: the default bold
// sans), the glyph height in pixels and the colour of the letters.
struct GlyphStyle {
    std::string font;
    int pixelHeight = 32;
    engine::Color color = engine::Color::White();
    engine::Color likeColor{0.93f, 0.27f, 0.36f, 1};  // the like icons
    engine::Color starColor{1.0f, 0.78f, 0.16f, 1};   // the star picture ('&')
};

// Gives the label every glyph material of the style (Mat0..Mat9, MatA..MatZ,
// the punctuation, the currency pictures, MatNull). Labels of the same style
// share the same material objects.
void ApplyGlyphMaterials(FontMy& label, const GlyphStyle& style);

// The quad of a glyph picture: centred, one texture pixel per world unit times
// `factor`. The same mesh object comes back for the same texture and factor.
engine::MeshRef GlyphQuad(const engine::Texture* texture, float factor = 1.0f);

// Forgets the cached glyph sets and quads (labels keep what they hold); see ResetRun().
void ClearGlyphMaterials();

// Horizontal distance between neighbouring glyph slots for a pixel height.
float GlyphAdvance(int pixelHeight);
