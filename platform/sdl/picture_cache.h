// Pictures rasterised in an earlier run, kept on disk so a start does not draw
// its SVGs again: one file per picture and pixel size under the user's cache
// folder ($XDG_CACHE_HOME/snackstand, else ~/.cache/snackstand), named by a
// hash of the SVG's bytes and the size. A file is used only when its header,
// size and pixel checksum all agree; a damaged, foreign or stale one is
// ignored (and replaced by the next store).
//
// File layout (little-endian): "SNKPIC1\n", the SVG's content hash (8 bytes),
// width and height (4 bytes each), flags (4 bytes: bit 0 = every pixel
// opaque), the pixel format (4 bytes, SDL's number for it), the checksum of
// the pixels (8 bytes), then width * height 4-byte pixels, rows top-down.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sdl_backend {

struct CachedPicture {
    int width = 0, height = 0;
    std::uint32_t format = 0;  // how the 4 bytes of a pixel are laid out (SDL's pixel format)
    bool opaque = false;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

class PictureCache {
public:
    // An empty folder turns the cache off.
    explicit PictureCache(std::string folder) : folder_(std::move(folder)) {}
    // $XDG_CACHE_HOME/snackstand, else $HOME/.cache/snackstand, else empty.
    static std::string DefaultFolder();

    bool enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }

    // 64-bit FNV-1a of some bytes (an SVG's content, a picture's pixels).
    static std::uint64_t Hash(std::string_view bytes);
    static std::uint64_t Hash(const std::uint8_t* bytes, std::size_t n);

    // The file for a picture of `contentHash` at a size.
    std::string PathFor(std::uint64_t contentHash, int width, int height, std::uint32_t format) const;

    // True, with `out` filled, when a good file for exactly this is there.
    bool Load(std::uint64_t contentHash, int width, int height, std::uint32_t format, CachedPicture& out) const;
    // Stores a picture; false (logged once) when the folder can't be written.
    bool Store(std::uint64_t contentHash, const CachedPicture& picture);

    // Glyph widths of one font (by its content hash) at one pixel height, kept
    // beside the pictures so a start measures no glyph it measured before.
    // File "<font hash>-<pixel height>.glyphs": "SNKGLY1\n", the font's hash
    // (8 bytes), the pixel height and the number of glyphs (4 bytes each), then
    // per glyph its code point and width (4 bytes each), then the checksum of
    // those entries (8 bytes).
    struct GlyphWidth {
        std::uint32_t codepoint = 0;
        std::int32_t width = 0;
    };
    bool LoadGlyphWidths(std::uint64_t fontHash, int pixelHeight, std::vector<GlyphWidth>& out) const;
    bool StoreGlyphWidths(std::uint64_t fontHash, int pixelHeight, const std::vector<GlyphWidth>& widths);
    std::string GlyphPathFor(std::uint64_t fontHash, int pixelHeight) const;

    std::size_t hits() const { return hits_; }
    std::size_t rejected() const { return rejected_; }  // files there but not usable

private:
    std::string folder_;
    mutable std::size_t hits_ = 0;
    mutable std::size_t rejected_ = 0;
    bool warned_ = false;
};

}  // namespace sdl_backend
