// The asset folder and the texture registry. Textures are identified by their
// source name and live for the whole run; their pixel size is read from the SVG
// file's width and height (or asked of the glyph measurer for glyphs).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/render.h"

namespace engine {

class Assets {
public:
    static void SetRoot(std::string dir);
    static const std::string& Root();
    static std::string Path(std::string_view relative);

    // The texture of an SVG asset (relative path). A missing or unreadable file
    // logs a warning once and gives a 64 x 64 placeholder texture, never none.
    static const Texture* SvgTexture(std::string_view relative);
    // A glyph texture of `font` (a file name in fonts/), at a pixel height.
    static const Texture* GlyphTexture(std::string_view font, char32_t codepoint, int pixelHeight);
    // How glyph sizes are measured; the SDL backend installs its font measurer,
    // without one glyphs measure 0.6 x their height wide.
    using GlyphMeasurer = std::function<bool(std::string_view font, char32_t cp, int pixelHeight, int& w, int& h)>;
    static void SetGlyphMeasurer(GlyphMeasurer m);
    // Reads width/height attributes of an <svg> element; false when absent.
    static bool ParseSvgSize(std::string_view svgText, int& width, int& height);
};

}  // namespace engine
