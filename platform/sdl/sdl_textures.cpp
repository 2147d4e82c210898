/*
 * Turns a Texture's source and a zoom into an SDL texture, and measures glyphs. Get is the way in
 * for drawing: it works out a pixel size, looks for a raster of about that size, and otherwise has
 * Make draw a glyph or an SVG. SVG pixels come from the disk cache, from surfaces Prefetch drew
 * ahead, or from the SVG library, in that order. Make leaves what it learned about the pixels in
 * madeUniform_ and madeColor_, which Get reads straight afterwards. Glyph widths go a separate
 * way, through tables per font and height that are loaded on first use and written back on
 * destruction.
 */
#include "platform/sdl/sdl_textures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "platform/sdl/sdl_libs.h"

namespace sdl_backend {

using namespace engine;

namespace {
// Sizes kept for one Texture; a fifth pushes out the one used longest ago.
constexpr std::size_t kRastersPerTexture = 4;
constexpr float kReuseTolerance = 0.1f;  // a raster within 10% of the wanted size is sharp enough
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The half pixel is added to the 10%, and the tolerance follows the wanted size. For 100 wanted,
// 90 to 110 will do; for 4 wanted the tolerance is 0.9, so just 4 itself.
bool Near(int have, int want) {
    return std::abs(static_cast<float>(have - want)) <= kReuseTolerance * static_cast<float>(want) + 0.5f;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::string cacheFolder)
    : renderer_(renderer), cache_(std::move(cacheFolder)) {
    // Pictures are made in the renderer's first (its own) 32-bit format with
    // alpha, so drawing them is a plain copy; ARGB8888 when it names none.
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f)) {
                format_ = f;
                break;
            }
        }
}

namespace {
// The user data of a picture's texture points at one of these: bit 0, every
// pixel opaque; bit 1, every pixel the same (a fill).
int gTags[4] = {};

// True when every pixel of rows of `w` 4-byte pixels is the same.
bool AllSame(const std::uint8_t* pixels, int w, int h, int pitch) {
    // An empty picture counts as not uniform, which also keeps the read of the first pixel below
    // within the buffer.
    if (w <= 0 || h <= 0) return false;
    std::uint32_t first;
    std::memcpy(&first, pixels, 4);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x)
            if (std::memcmp(row + x * 4, &first, 4) != 0) return false;
    }
    return true;
}

// True when every pixel of a 32-bit picture with an alpha byte is opaque.
bool AllOpaque(const SDL_Surface* s) {
    // The test reads alpha as one whole byte, so a format without alpha, or with alpha off a byte
    // boundary, is reported as not opaque.
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0 || s->format->Ashift % 8 != 0) return false;
    // Finds where the alpha byte lies in memory: for ARGB8888 the shift is 24, which is byte 3 on
    // a little-endian machine and byte 0 on a big-endian one.
    const int a = SDL_BYTEORDER == SDL_LIL_ENDIAN ? s->format->Ashift / 8 : 3 - s->format->Ashift / 8;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + a] != 255) return false;
    }
    return true;
}
}  // namespace

// Takes the format only if it has 32 bits and the renderer lists it. The old choice is cleared
// first, so a refused format leaves 0 and not the previous one. Textures already made are not
// converted.
void SdlTextures::SetOpaqueFormat(std::uint32_t format) {
    opaqueFormat_ = 0;
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || SDL_BITSPERPIXEL(format) != 32) return;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) opaqueFormat_ = format;
}

namespace {
// Packs a pixel of any 32-bit format into one fixed order, red in the lowest byte and alpha in the
// highest, which UniformColor unpacks again. Opaque red becomes 0xFF0000FF. If SDL can't describe
// the format the answer is opaque black.
std::uint32_t ColorOf(const std::uint8_t* pixel, std::uint32_t format) {
    SDL_Color c{0, 0, 0, 255};
    Uint32 value;
    std::memcpy(&value, pixel, 4);
    if (SDL_PixelFormat* f = SDL_AllocFormat(format)) {
        SDL_GetRGBA(value, f, &c.r, &c.g, &c.b, &c.a);
        SDL_FreeFormat(f);
    }
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b) << 16 |
           static_cast<std::uint32_t>(c.a) << 24;
}

// Compares the user data's address and never reads through it, so a texture with no user data, or
// with a pointer that is not one of ours, simply has tag 0.
int TagOf(SDL_Texture* texture) {
    void* data = texture ? SDL_GetTextureUserData(texture) : nullptr;
    for (int i = 1; i < 4; ++i)
        if (data == &gTags[i]) return i;
    return 0;
}
}  // namespace

// Needs both the tag and an entry in uniformColors_; on false, `out` is left untouched.
bool SdlTextures::UniformColor(SDL_Texture* texture, SDL_Color& out) const {
    if (!IsUniform(texture)) return false;
    auto it = uniformColors_.find(texture);
    if (it == uniformColors_.end()) return false;
    out = SDL_Color{static_cast<Uint8>(it->second), static_cast<Uint8>(it->second >> 8), static_cast<Uint8>(it->second >> 16),
                    static_cast<Uint8>(it->second >> 24)};
    return true;
}

bool SdlTextures::IsOpaque(SDL_Texture* texture) { return (TagOf(texture) & 1) != 0; }
bool SdlTextures::IsUniform(SDL_Texture* texture) { return (TagOf(texture) & 2) != 0; }

// Starts the SVG library on first need. A failure to find it is remembered, so later calls return
// null without searching again.
const ImageApi* SdlTextures::Images() {
    if (imgFailed_) return nullptr;
    const ImageApi* img = ImageLib();
    if (!img) {
        imgFailed_ = true;
        return nullptr;
    }
    if (!imgStarted_) {
        img->Init(IMG_INIT_PNG);
        imgStarted_ = true;
    }
    return img;
}

// The order matters: widths are saved while the tables are intact, and fonts are closed before
// SDL_ttf shuts down. The renderer must still exist, because destroying an SDL renderer also frees
// its textures and Clear would then free them twice.
SdlTextures::~SdlTextures() {
    StoreGlyphTables();
    Clear();
    for (auto& [path, font] : fonts_) FontLib()->CloseFont(font);
    if (ttfStarted_) FontLib()->Quit();
    if (imgStarted_) ImageLib()->Quit();
}

// Frees what holds pixels: surfaces drawn ahead, rasters and the placeholder. Pointers handed out
// by Get are dead afterwards. Fonts, glyph widths and the list of broken sources stay, so a source
// that failed before still gets the placeholder.
void SdlTextures::Clear() {
    for (auto& [key, surface] : drawnAhead_) SDL_FreeSurface(surface);
    drawnAhead_.clear();
    for (auto& [tex, entry] : rasters_)
        for (Raster& r : entry.rasters) SDL_DestroyTexture(r.texture);
    rasters_.clear();
    uniformColors_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    placeholder_ = nullptr;
}

std::size_t SdlTextures::rasterCount() const {
    std::size_t n = 0;
    for (auto& [tex, entry] : rasters_) n += entry.rasters.size();
    return n;
}

// One warning per key, whatever the message. A precise warning from MakeSvg therefore silences the
// general one Get would give for the same source.
void SdlTextures::WarnOnce(const std::string& source, const std::string& message) {
    if (warned_.insert(source).second) Log::Warning(message);
}

void SdlTextures::RasterSize(int w, int h, float zoom, int& outW, int& outH) {
    // Written as a negated comparison so that NaN is caught as well as zero and negative zooms.
    if (!(zoom > 0) || !std::isfinite(zoom)) zoom = 1;
    double fw = std::max(1, w) * static_cast<double>(zoom);
    double fh = std::max(1, h) * static_cast<double>(zoom);
    double longer = std::max(fw, fh);
    // Both sides shrink by the same factor, which keeps the proportions while the longer one lands
    // on kMaxSide.
    if (longer > kMaxSide) {
        fw *= kMaxSide / longer;
        fh *= kMaxSide / longer;
    }
    outW = std::max(1, static_cast<int>(std::lround(fw)));
    outH = std::max(1, static_cast<int>(std::lround(fh)));
}

// Splits "glyph:Some.ttf:65:32" into the font Some.ttf, code point 65 and height 32. It works from
// the right, so a font name may itself contain colons. The outputs are written only once
// everything has been accepted.
bool SdlTextures::ParseGlyphSource(std::string_view source, std::string& font, char32_t& codepoint, int& pixelHeight) {
    constexpr std::string_view prefix = "glyph:";
    if (!source.starts_with(prefix)) return false;
    std::string_view rest = source.substr(prefix.size());
    std::size_t lastColon = rest.rfind(':');
    // A colon at position 0 is refused here because lastColon - 1 would wrap round in the next
    // search.
    if (lastColon == std::string_view::npos || lastColon == 0) return false;
    std::size_t midColon = rest.rfind(':', lastColon - 1);
    if (midColon == std::string_view::npos) return false;  // an empty font name means the fallback font
    std::string_view cpText = rest.substr(midColon + 1, lastColon - midColon - 1);
    std::string_view pxText = rest.substr(lastColon + 1);
    unsigned cp = 0;
    int px = 0;
    auto r1 = std::from_chars(cpText.data(), cpText.data() + cpText.size(), cp);
    auto r2 = std::from_chars(pxText.data(), pxText.data() + pxText.size(), px);
    // The end pointer must reach the end of the text, so "65x" is refused; from_chars itself
    // reports an empty field as an error.
    if (r1.ec != std::errc() || r1.ptr != cpText.data() + cpText.size()) return false;
    if (r2.ec != std::errc() || r2.ptr != pxText.data() + pxText.size()) return false;
    if (px <= 0 || px > kMaxSide || cp > 0x10ffff) return false;
    font = std::string(rest.substr(0, midColon));
    codepoint = static_cast<char32_t>(cp);
    pixelHeight = px;
    return true;
}

std::string SdlTextures::FontPath(std::string_view font) {
    if (!font.empty()) {
        std::string own = Assets::Path("fonts/" + std::string(font));
        if (IsFile(own)) return own;
    }
    return IsFile(kFallbackFont) ? std::string(kFallbackFont) : std::string();
}

// Gives the font set to a pixel height. There is one TTF_Font per path, shared by all heights, so
// the result has the right size only until the next call for the same path.
TTF_Font* SdlTextures::Font(const std::string& path, int pixelHeight) {
    // SDL2_ttf is started the first time a glyph is measured or drawn that
    // the cache does not hold.
    const FontApi* ttf = ttfFailed_ ? nullptr : FontLib();
    if (!ttf) {
        ttfFailed_ = true;
        return nullptr;
    }
    if (!ttfStarted_) {
        if (ttf->Init() != 0) {
            ttfFailed_ = true;
            Log::Warning(std::string("No fonts: could not start SDL_ttf (") + SDL_GetError() + "); glyphs are placeholders");
            return nullptr;
        }
        ttfStarted_ = true;
    }
    TTF_Font* font = nullptr;
    if (auto it = fonts_.find(path); it != fonts_.end()) {
        font = it->second;
    } else {
        font = ttf->OpenFont(path.c_str(), std::max(1, pixelHeight));
        if (!font) {
            WarnOnce("font:" + path, "Could not open the font \"" + path + "\" (" + SDL_GetError() + ")");
            return nullptr;
        }
        fonts_.emplace(path, font);
    }
    // The point size whose line height is the wanted pixel height.
    auto key = std::make_pair(path, pixelHeight);
    auto it = pointSizes_.find(key);
    if (it == pointSizes_.end()) {
        ttf->SetFontSize(font, pixelHeight);
        int lineHeight = std::max(1, ttf->FontHeight(font));
        // Scales the point size by how far the line height missed: for 32 pixels wanted and a line
        // height of 40 at size 32, 32 * 32 / 40 = 25.6, so 26 points.
        int pt = std::max(1, static_cast<int>(std::lround(static_cast<double>(pixelHeight) * pixelHeight / lineHeight)));
        it = pointSizes_.emplace(key, pt).first;
    }
    // Set on every call, even for a known size, since the shared font may have been left at
    // another one.
    ttf->SetFontSize(font, it->second);
    return font;
}

// An empty path is remembered too, so a font that was not found is not looked for on disk at every
// measurement.
const std::string& SdlTextures::FontPathCached(std::string_view font) {
    auto it = fontPaths_.find(font);
    if (it == fontPaths_.end()) it = fontPaths_.emplace(std::string(font), FontPath(font)).first;
    return it->second;
}

// Finds the width table of a font file at one height, filling it from the cache the first time.
// Tables are stored under a hash of the font's contents, so a changed font file does not pick up
// the widths of the old one.
SdlTextures::GlyphTable& SdlTextures::Table(const std::string& path, int pixelHeight) {
    auto font = glyphTables_.find(path);
    if (font == glyphTables_.end()) font = glyphTables_.emplace(path, std::map<int, GlyphTable>{}).first;
    GlyphTable& table = font->second[pixelHeight];
    if (table.loaded) return table;
    // Set before the loading, so a table that could not be loaded starts empty and is not tried
    // again.
    table.loaded = true;
    auto h = fontHashes_.find(path);
    if (h == fontHashes_.end()) {
        constexpr std::size_t kMaxFontBytes = 64u * 1024u * 1024u;
        ReadResult file = Storage::ReadFile(path, kMaxFontBytes);
        // Hash 0 marks a font file that could not be read; such a table is neither loaded from the
        // cache nor stored in it.
        h = fontHashes_.emplace(path, file.ok() ? PictureCache::Hash(file.data) : 0).first;
    }
    table.fontHash = h->second;
    std::vector<PictureCache::GlyphWidth> widths;
    if (table.fontHash != 0 && cache_.LoadGlyphWidths(table.fontHash, pixelHeight, widths))
        for (const PictureCache::GlyphWidth& g : widths) table.widths[static_cast<char32_t>(g.codepoint)] = g.width;
    return table;
}

void SdlTextures::StoreGlyphTables() {
    std::vector<PictureCache::GlyphWidth> widths;
    for (auto& [path, heights] : glyphTables_) {
        for (auto& [pixelHeight, table] : heights) {
            if (!table.changed || table.fontHash == 0) continue;
            table.changed = false;
            widths.clear();
            for (auto [cp, w] : table.widths) widths.push_back({static_cast<std::uint32_t>(cp), w});
            if (!cache_.StoreGlyphWidths(table.fontHash, pixelHeight, widths)) return;  // logged once; no use trying the rest
        }
    }
}

// Answers from the width table where it can, which avoids opening the font or starting SDL_ttf. A
// new measurement goes into the table and marks it as changed, so that StoreGlyphTables writes it
// out. On false, w and h are not set.
bool SdlTextures::MeasureGlyph(std::string_view fontName, char32_t codepoint, int pixelHeight, int& w, int& h) {
    if (pixelHeight <= 0) return false;
    const std::string& path = FontPathCached(fontName);
    if (path.empty()) {
        WarnOnce("font:" + std::string(fontName), "No font \"" + std::string(fontName) + "\" and no fallback font; glyphs are placeholders");
        return false;
    }
    GlyphTable& table = Table(path, pixelHeight);
    if (auto it = table.widths.find(codepoint); it != table.widths.end()) {
        w = it->second;
        h = pixelHeight;
        return true;
    }
    TTF_Font* font = Font(path, pixelHeight);
    if (!font) return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (FontLib()->GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    ++glyphsMeasured_;
    // The advance is used and not the extent of the ink, so a space keeps its width. A glyph with
    // advance 0 is given 1.
    w = std::max(1, advance);
    h = pixelHeight;
    table.widths[codepoint] = w;
    table.changed = true;
    return true;
}

// An SVG at a pixel size, from the picture cache when an earlier run drew it
// already (straight into a texture: no conversion), else drawn now in the
// renderer's own pixel format and kept in the cache.
SDL_Texture* SdlTextures::MakeSvg(const Texture& texture, int w, int h, bool& opaque) {
    constexpr std::size_t kMaxSvgBytes = 16u * 1024u * 1024u;
    ReadResult file = Storage::ReadFile(Assets::Path(texture.source), kMaxSvgBytes);
    if (!file.ok()) {
        WarnOnce(texture.source, "Missing picture \"" + texture.source + "\"; drawing a placeholder");
        return nullptr;
    }
    const std::uint64_t hash = PictureCache::Hash(file.data);
    CachedPicture picture;
    // An opaque picture is kept in the opaque format, any other in format_.
    const std::uint32_t solid = opaqueFormat();
    // A hit counts only when its opaque flag fits the format it was looked up in. When both
    // formats are the same, this one lookup covers both kinds of picture.
    bool found = cache_.Load(hash, w, h, solid, picture) && (solid == format_ || picture.opaque);
    if (!found && solid != format_) found = cache_.Load(hash, w, h, format_, picture) && !picture.opaque;
    if (found) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, picture.format, SDL_TEXTUREACCESS_STATIC, w, h);
        if (t && SDL_UpdateTexture(t, nullptr, picture.rgba.data(), w * 4) == 0) {
            opaque = picture.opaque;
            madeUniform_ = AllSame(picture.rgba.data(), w, h, w * 4);
            if (madeUniform_) madeColor_ = ColorOf(picture.rgba.data(), picture.format);
            return t;
        }
        // A cached picture that can't be turned into a texture is not an error: the code goes on
        // and draws it afresh.
        if (t) SDL_DestroyTexture(t);
    }
    ++rasterisations_;
    SDL_Surface* raw = nullptr;
    // The surface passes from drawnAhead_ to this function. Its entry must go at the same time, or
    // Clear would free the surface a second time.
    if (auto ahead = drawnAhead_.find({&texture, w, h}); ahead != drawnAhead_.end()) {
        raw = ahead->second;
        drawnAhead_.erase(ahead);
    } else if (const ImageApi* img = Images(); !img) {
        return nullptr;
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(file.data.data(), static_cast<int>(file.data.size()))) {
        // The stream reads file.data in place without copying it, so the file must stay alive
        // until the picture is drawn.
        raw = img->LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    }
    if (!raw) {
        WarnOnce(texture.source, "Could not draw the picture \"" + texture.source + "\" (" + SDL_GetError() + "); drawing a placeholder");
        return nullptr;
    }
    SDL_Surface* s = raw->format->format == format_ ? raw : SDL_ConvertSurfaceFormat(raw, format_, 0);
    if (s != raw) SDL_FreeSurface(raw);
    if (!s) return nullptr;
    // Checked before the conversion to the opaque format, because that one may have no alpha byte
    // and AllOpaque would then say no.
    opaque = AllOpaque(s);
    madeUniform_ = s->format->BytesPerPixel == 4 && AllSame(static_cast<const std::uint8_t*>(s->pixels), s->w, s->h, s->pitch);
    if (madeUniform_) madeColor_ = ColorOf(static_cast<const std::uint8_t*>(s->pixels), s->format->format);
    if (opaque && solid != format_) {
        if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, solid, 0)) {
            SDL_FreeSurface(s);
            s = c;
        }
    }
    // The cache is searched by the wanted size, so a surface that came out at another size is not
    // stored under it.
    if (cache_.enabled() && s->w == w && s->h == h) {
        picture.width = w;
        picture.height = h;
        picture.format = s->format->format;
        picture.opaque = opaque;
        picture.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        // Copied row by row because a surface may pad its rows, while the cached form is packed at
        // w * 4 bytes, the pitch used when it is loaded.
        for (int y = 0; y < h; ++y)
            std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                        static_cast<std::size_t>(w) * 4);
        cache_.Store(hash, picture);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, s->format->format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (!t) t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    return t;
}

// Draws a glyph at height h, which already includes the zoom; the height written in the source is
// parsed but not used here. The glyph is white, so a colour modulation multiplied onto it gives
// exactly that colour. The caller frees the surface.
SDL_Surface* SdlTextures::RasteriseGlyph(const Texture& texture, int h) {
    std::string fontName;
    char32_t cp = 0;
    int px = 0;
    if (!ParseGlyphSource(texture.source, fontName, cp, px)) {
        WarnOnce(texture.source, "Unreadable glyph name \"" + texture.source + "\"; drawing a placeholder");
        return nullptr;
    }
    std::string path = FontPath(fontName);
    if (path.empty()) {
        WarnOnce(texture.source, "No font for the glyph \"" + texture.source + "\"; drawing a placeholder");
        return nullptr;
    }
    TTF_Font* font = Font(path, h);
    if (!font) return nullptr;
    SDL_Surface* surface = FontLib()->RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        // A blank glyph (a space) renders to nothing: a clear picture of its size.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    }
    return surface;
}

// Both results are reset first, so a glyph is never taken for opaque or uniform on the strength of
// the picture made before it. The caller owns the texture.
SDL_Texture* SdlTextures::Make(const Texture& texture, int w, int h, bool& opaque) {
    opaque = false;
    madeUniform_ = false;
    if (!texture.source.starts_with("glyph:")) return MakeSvg(texture, w, h, opaque);
    ++rasterisations_;
    SDL_Surface* surface = RasteriseGlyph(texture, h);
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    return t;
}

// Makes a magenta chequerboard of 4-pixel squares once and shares it between all broken pictures.
// It can be null if SDL can't create it, and then the next call tries again.
SDL_Texture* SdlTextures::Placeholder() {
    if (placeholder_) return placeholder_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool light = ((x / 4) + (y / 4)) % 2 == 0;
            SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(s, &px, light ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 140, 0, 140, 255));
        }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    return placeholder_;
}

void SdlTextures::WantedSize(const Texture& texture, float zoom, int& w, int& h) const {
    const bool glyph = texture.source.starts_with("glyph:");
    // A picture stretched far past its own size is a fill (a dimming veil, a
    // colour band), not artwork: it is made at kMaxSvgZoom times and scaled up
    // instead of filling memory with a picture many times the screen.
    if (!glyph && zoom > kMaxSvgZoom) zoom = kMaxSvgZoom;
    RasterSize(texture.width, texture.height, zoom, w, h);
    // The cap is twice the longer screen side, or kMinSideCap if that is more. On a 1280 by 720
    // screen with a cap of 2560, a raster of 4000 by 1000 shrinks by 0.64 to 2560 by 640.
    const int cap = std::max(kMinSideCap, 2 * std::max(screenW_, screenH_));
    if (std::max(w, h) > cap) {
        const double shrink = static_cast<double>(cap) / std::max(w, h);
        w = std::max(1, static_cast<int>(std::lround(w * shrink)));
        h = std::max(1, static_cast<int>(std::lround(h * shrink)));
    }
}

// Draws SVGs that would otherwise be drawn one by one in Get. The threads produce plain surfaces,
// left in drawnAhead_ for MakeSvg to collect; textures are still made by the thread that calls
// Get, as SDL's renderer is not meant to be used from several threads.
void SdlTextures::Prefetch(const std::vector<std::pair<const Texture*, float>>& wanted) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)wanted;  // no threads: each picture is drawn when first shown
#else
    struct Job {
        const Texture* texture;
        int w, h;
        std::string bytes;
        SDL_Surface* out = nullptr;
    };
    std::vector<Job> jobs;
    for (auto [texture, zoom] : wanted) {
        // Glyphs are left out: they share TTF_Font objects whose size changes from call to call,
        // which threads could not do side by side.
        if (!texture || texture->source.starts_with("glyph:") || broken_.count(texture->source)) continue;
        int w = 0, h = 0;
        WantedSize(*texture, zoom, w, h);
        bool have = drawnAhead_.count({texture, w, h}) > 0;
        // Uses the same tolerance as Get, so a size that Get would serve from an existing raster
        // is not drawn again.
        if (auto it = rasters_.find(texture); it != rasters_.end() && it->second.source == texture->source)
            for (const Raster& r : it->second.rasters) have = have || (Near(r.width, w) && Near(r.height, h));
        for (const Job& j : jobs) have = have || (j.texture == texture && j.w == w && j.h == h);
        if (have) continue;
        constexpr std::size_t kMaxSvgBytes = 16u * 1024u * 1024u;
        ReadResult file = Storage::ReadFile(Assets::Path(texture->source), kMaxSvgBytes);
        if (!file.ok()) continue;  // Get says so
        const std::uint64_t hash = PictureCache::Hash(file.data);
        std::error_code ec;
        if (cache_.enabled() && (std::filesystem::exists(cache_.PathFor(hash, w, h, opaqueFormat()), ec) ||
                                 std::filesystem::exists(cache_.PathFor(hash, w, h, format_), ec)))
            continue;  // drawn in an earlier run
        jobs.push_back({texture, w, h, std::move(file.data)});
    }
    // A single picture gains nothing from threads and is left to MakeSvg. Calling Images here
    // means the library is loaded and started before any thread uses it.
    const ImageApi* img = jobs.size() < 2 ? nullptr : Images();
    if (!img) return;
    // The largest first, so no thread is left with a big one at the end.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return static_cast<long>(a.w) * a.h > static_cast<long>(b.w) * b.h;
    });
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread is counted: with 10 jobs and 8 cores this gives 4, which is 3 started
    // threads plus the caller.
    const std::size_t threads = std::min<std::size_t>({jobs.size(), cores, 4});
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one thread, so every job has a single writer and
        // needs no lock. The jobs vector must not change size until the threads are joined.
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            if (SDL_RWops* rw = SDL_RWFromConstMem(j.bytes.data(), static_cast<int>(j.bytes.size()))) {
                j.out = img->LoadSizedSVG_RW(rw, j.w, j.h);
                SDL_RWclose(rw);
            }
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // The map is filled after the joins, by one thread. A job that failed leaves no entry, so
    // MakeSvg tries that picture again and gives the warning.
    for (Job& j : jobs)
        if (j.out) drawnAhead_[{j.texture, j.w, j.h}] = j.out;
#endif
}

// The texture returned stays owned by rasters_. A later Get for the same Texture may destroy it,
// when its source has changed or a fifth size is made, so callers should ask again and not keep
// the pointer.
SDL_Texture* SdlTextures::Get(const Texture& texture, float zoom) {
    if (broken_.count(texture.source)) return Placeholder();
    int w = 0, h = 0;
    WantedSize(texture, zoom, w, h);

    Entry& entry = rasters_[&texture];
    // Entries are found by the Texture's address, so the source is compared too: the object may
    // have been given another picture, or a new object may sit at an old address.
    if (entry.source != texture.source) {
        for (Raster& r : entry.rasters) {
            // The colour goes with the texture, since SDL may later hand out the same address for
            // a different one.
            uniformColors_.erase(r.texture);
            SDL_DestroyTexture(r.texture);
        }
        entry.rasters.clear();
        entry.source = texture.source;
    }
    ++clock_;
    for (Raster& r : entry.rasters)
        if (Near(r.width, w) && Near(r.height, h)) {
            r.lastUse = clock_;
            return r.texture;
        }

    bool opaque = false;
    SDL_Texture* made = Make(texture, w, h, opaque);
    if (!made) {
        WarnOnce(texture.source, "Could not make the picture \"" + texture.source + "\" (" + SDL_GetError() + ")");
        // Remembered by source, so every later request at any size gets the placeholder at once,
        // without reading the file again.
        broken_.insert(texture.source);
        return Placeholder();
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    // Tag 0 sets nothing, and TagOf reads missing user data as 0. The tags are static, so the
    // pointer outlives the texture.
    if (const int tag = (opaque ? 1 : 0) | (madeUniform_ ? 2 : 0)) SDL_SetTextureUserData(made, &gTags[tag]);
    if (madeUniform_) uniformColors_[made] = madeColor_;

    // Room is made only after the new raster exists, so a failed attempt costs none of the old
    // ones.
    if (entry.rasters.size() >= kRastersPerTexture) {
        auto oldest = std::min_element(entry.rasters.begin(), entry.rasters.end(),
                                       [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        uniformColors_.erase(oldest->texture);
        SDL_DestroyTexture(oldest->texture);
        entry.rasters.erase(oldest);
    }
    // Keyed by the wanted size, so the same zoom finds it again even when the
    // rasteriser rounded the picture to a slightly different size.
    entry.rasters.push_back({w, h, made, clock_});
    return made;
}

}  // namespace sdl_backend
