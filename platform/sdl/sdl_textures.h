// Turns the engine's textures into SDL textures: SVG assets rasterised by
// SDL2_image at the pixel size they have on screen, glyphs rendered by SDL2_ttf.
// Each texture keeps a few rasters of different sizes; one is reused while the
// wanted size stays within a tenth of it. Owned by the SdlPlatform; everything
// here dies with its renderer.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render.h"
#include "platform/sdl/picture_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;
typedef struct _TTF_Font TTF_Font;

namespace sdl_backend {

class SdlTextures {
public:
    // `cacheFolder`: where rasterised SVGs are kept between runs; empty: nowhere.
    explicit SdlTextures(SDL_Renderer* renderer, std::string cacheFolder = {});
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // The SDL texture for `texture` drawn at `zoom` screen pixels per texture
    // pixel. Never null: a picture that can't be made is a magenta placeholder.
    SDL_Texture* Get(const engine::Texture& texture, float zoom);
    // Rasterises, on several threads, the SVGs of `wanted` (each picture with
    // its zoom, as Get takes them) that are neither made nor in the picture
    // cache; Get then finds them drawn. A start's first frame needs dozens.
    void Prefetch(const std::vector<std::pair<const engine::Texture*, float>>& wanted);
    // Frees every raster and the placeholder (the fonts stay open).
    void Clear();

    // Size of a glyph at a pixel height: its advance and exactly `pixelHeight`.
    bool MeasureGlyph(std::string_view font, char32_t codepoint, int pixelHeight, int& w, int& h);

    // Where a font file of the game is: assets/fonts/<font>, else the system's
    // DejaVu Sans Bold. Empty when neither exists.
    static std::string FontPath(std::string_view font);
    // Parses "glyph:<font>:<codepoint>:<pixel height>".
    static bool ParseGlyphSource(std::string_view source, std::string& font, char32_t& codepoint, int& pixelHeight);
    // The raster size for a texture of w x h pixels at a zoom, rounded, at least
    // 1 x 1 and at most kMaxSide on the longer side.
    static void RasterSize(int w, int h, float zoom, int& outW, int& outH);
    static constexpr int kMaxSide = 4096;
    static constexpr float kMaxSvgZoom = 8;
    static constexpr int kMinSideCap = 1024;
    // The screen's size: no picture is made more than twice its longer side.
    void SetScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }

    std::size_t rasterCount() const;          // for tests
    std::size_t rasterisations() const { return rasterisations_; }  // pictures drawn from their source
    const PictureCache& pictureCache() const { return cache_; }
    std::uint32_t pixelFormat() const { return format_; }  // the pictures' (SDL's number)
    // Opaque pictures are made in this format (the window's) when the
    // renderer takes it; pictures with transparent pixels keep pixelFormat().
    void SetOpaqueFormat(std::uint32_t format);
    std::uint32_t opaqueFormat() const { return opaqueFormat_ ? opaqueFormat_ : format_; }
    // True when the picture has no transparent pixel: drawn without blending.
    static bool IsOpaque(SDL_Texture* texture);
    // True when every pixel of the picture is the same (a fill): it looks the
    // same however it is scaled or clipped.
    static bool IsUniform(SDL_Texture* texture);
    // The colour of such a picture; false for any other.
    bool UniformColor(SDL_Texture* texture, SDL_Color& out) const;

private:
    struct Raster {
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
    };
    void WantedSize(const engine::Texture& texture, float zoom, int& w, int& h) const;
    SDL_Texture* Make(const engine::Texture& texture, int w, int h, bool& opaque);
    SDL_Texture* MakeSvg(const engine::Texture& texture, int w, int h, bool& opaque);
    SDL_Surface* RasteriseGlyph(const engine::Texture& texture, int h);
    TTF_Font* Font(const std::string& path, int pixelHeight);
    SDL_Texture* Placeholder();
    void WarnOnce(const std::string& source, const std::string& message);

    SDL_Renderer* renderer_;
    PictureCache cache_;
    int screenW_ = 0, screenH_ = 0;
    std::uint32_t format_ = 0x16362004u;  // SDL_PIXELFORMAT_ARGB8888 until the renderer names its own
    std::uint32_t opaqueFormat_ = 0;      // 0: as format_
    struct Entry {
        std::string source;  // guards against a new texture at a freed one's address
        std::vector<Raster> rasters;
    };
    std::map<const engine::Texture*, Entry> rasters_;
    std::map<std::string, TTF_Font*> fonts_;  // one open font per file; its size is set per use
    std::map<std::pair<std::string, int>, int> pointSizes_;  // (font file, pixel height) -> point size
    // Glyph widths per (font file, pixel height), from the cache folder or
    // measured once; written back for the next start when new ones were measured.
    struct GlyphTable {
        std::uint64_t fontHash = 0;
        bool loaded = false;
        bool changed = false;
        std::map<char32_t, int> widths;
    };
    GlyphTable& Table(const std::string& path, int pixelHeight);
    const std::string& FontPathCached(std::string_view font);
    void StoreGlyphTables();
    // font file -> pixel height -> widths; looked up per glyph per frame, so without copying the path
    std::map<std::string, std::map<int, GlyphTable>, std::less<>> glyphTables_;
    std::map<std::string, std::uint64_t> fontHashes_;        // font file -> hash of its bytes
    std::map<std::string, std::string, std::less<>> fontPaths_;  // font name -> file
    std::size_t glyphsMeasured_ = 0;

public:
    std::size_t glyphsMeasured() const { return glyphsMeasured_; }  // asked of the font, not the cache
    // SDL2_image, loaded and started on first use; null when it can't be.
    const struct ImageApi* Images();

private:
    std::set<std::string> warned_;
    std::set<std::string> broken_;  // sources that could not be made: drawn as the placeholder
    SDL_Texture* placeholder_ = nullptr;
    std::uint64_t clock_ = 0;
    std::size_t rasterisations_ = 0;
    // Rasters drawn ahead by Prefetch, by picture and size, until Get takes them.
    std::map<std::tuple<const engine::Texture*, int, int>, SDL_Surface*> drawnAhead_;
    bool madeUniform_ = false;  // what Make found of the picture it made
    bool ttfStarted_ = false, ttfFailed_ = false;
    bool imgStarted_ = false, imgFailed_ = false;
    std::uint32_t madeColor_ = 0;  // r, g, b, a from the low byte up
    std::map<SDL_Texture*, std::uint32_t> uniformColors_;
};

}  // namespace sdl_backend
