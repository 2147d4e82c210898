#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>

#include "engine/assets.h"
#include "engine/log.h"
#include "platform/sdl/sdl_libs.h"

namespace sdl_backend {

using namespace engine;

// Where a command of the frame draws on the output (empty: nowhere), which
// view it belongs to, and whether it can be drawn clipped (ClipExact).
struct SdlPlatform::CommandBound {
    SDL_Rect rect{0, 0, 0, 0};
    std::uint32_t view = 0;
    bool exact = true;
    bool known = true;  // `exact` found out; else it is asked (of `quad`) when needed
    float zoom = 1;
    SDL_Vertex quad[4];
};

struct SdlPlatform::Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<SDL_Vertex> split;  // big triangles split for the software rasteriser
    std::vector<int> splitIndices;
};

namespace {

// True on a Linux machine with no sound card and no sound server to play
// through, unless SDL_AUDIODRIVER names a driver to use anyway.
bool NothingToPlayOn() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return false;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return false;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(run) + socket, ec)) return false;
    return true;
#else
    return false;
#endif
}

Uint8 ToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

std::string SdlError() {
    const char* e = SDL_GetError();
    return e && *e ? std::string(e) : std::string("no reason given");
}

// Screen pixels per texture pixel along the triangle edge that spans the most
// texture pixels: the size the picture should be rasterised at.
float CommandZoom(const SDL_Vertex* v, const int* idx, std::uint32_t indexCount, const Texture& tex) {
    if (indexCount < 3 || tex.width <= 0 || tex.height <= 0) return 1;
    float best = 0, bestTexLen = 0;
    for (int e = 0; e < 3; ++e) {
        const SDL_Vertex& a = v[idx[e]];
        const SDL_Vertex& b = v[idx[(e + 1) % 3]];
        float du = (b.tex_coord.x - a.tex_coord.x) * static_cast<float>(tex.width);
        float dv = (b.tex_coord.y - a.tex_coord.y) * static_cast<float>(tex.height);
        float texLen = std::sqrt(du * du + dv * dv);
        if (texLen <= bestTexLen) continue;
        float dx = b.position.x - a.position.x, dy = b.position.y - a.position.y;
        bestTexLen = texLen;
        best = std::sqrt(dx * dx + dy * dy) / texLen;
    }
    return best > 0 ? best : 1;
}

// The midpoint of an edge, the same whichever way round the edge is given, so
// two triangles that share an edge split it at the very same point.
SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex v = a;
    v.position.x = (a.position.x + b.position.x) * 0.5f;
    v.position.y = (a.position.y + b.position.y) * 0.5f;
    v.tex_coord.x = (a.tex_coord.x + b.tex_coord.x) * 0.5f;
    v.tex_coord.y = (a.tex_coord.y + b.tex_coord.y) * 0.5f;
    return v;
}

double TriangleArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::abs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                    static_cast<double>(c.position.x - a.position.x) * (b.position.y - a.position.y)) / 2;
}

// SDL 2.26's software rasteriser multiplies a texel coordinate (or a colour
// byte) by eight times the triangle's area in 32-bit integers, which overflows
// (and crashes) for a picture drawn about screen-sized. Such a mesh is drawn
// as each triangle split `depth` times into four, every triangle the same
// number of times so shared edges stay shared; pieces off the screen are left out.
constexpr double kRasterLimit = 1 << 29;  // a safe margin under 2^31
constexpr int kMaxSplitDepth = 6;

int SplitDepth(double largestArea, float scale) {
    int depth = 0;
    while (largestArea * 8 * scale >= kRasterLimit && depth < kMaxSplitDepth) {
        largestArea /= 4;
        ++depth;
    }
    return depth;
}

void Subdivide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth, float w, float h,
               std::vector<SDL_Vertex>& out, std::vector<int>& outIdx) {
    if (std::max({a.position.x, b.position.x, c.position.x}) < 0 || std::max({a.position.y, b.position.y, c.position.y}) < 0 ||
        std::min({a.position.x, b.position.x, c.position.x}) > w || std::min({a.position.y, b.position.y, c.position.y}) > h)
        return;
    if (depth > 0) {
        SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
        Subdivide(a, ab, ca, depth - 1, w, h, out, outIdx);
        Subdivide(ab, b, bc, depth - 1, w, h, out, outIdx);
        Subdivide(ca, bc, c, depth - 1, w, h, out, outIdx);
        Subdivide(ab, bc, ca, depth - 1, w, h, out, outIdx);
        return;
    }
    int base = static_cast<int>(out.size());
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    outIdx.push_back(base);
    outIdx.push_back(base + 1);
    outIdx.push_back(base + 2);
}

// The box of four vertices that make an upright rectangle with the picture
// mapped straight on (each corner on the box, all four corners present, and the
// picture's coordinates following x and y alone), and the picture's coordinates
// at its edges. False when they make anything else.
struct UprightBox {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float uAtMinX = 0, uAtMaxX = 0, vAtMinY = 0, vAtMaxY = 0;
};
constexpr float kBoxEps = 1e-3f;
bool AsUprightBox(const SDL_Vertex* v, UprightBox& box) {
    constexpr float kEps = kBoxEps;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    if (maxX - minX < kEps || maxY - minY < kEps) return false;
    int corners = 0;
    float uAtMinX = 0, uAtMaxX = 0, vAtMinY = 0, vAtMaxY = 0;
    for (int i = 0; i < 4; ++i) {
        const bool left = std::abs(v[i].position.x - minX) < kEps, right = std::abs(v[i].position.x - maxX) < kEps;
        const bool top = std::abs(v[i].position.y - minY) < kEps, bottom = std::abs(v[i].position.y - maxY) < kEps;
        if (!(left || right) || !(top || bottom)) return false;
        corners |= 1 << ((left ? 0 : 1) + (top ? 0 : 2));
        (left ? uAtMinX : uAtMaxX) = v[i].tex_coord.x;
        (top ? vAtMinY : vAtMaxY) = v[i].tex_coord.y;
    }
    if (corners != 0xf) return false;
    for (int i = 0; i < 4; ++i) {
        const bool left = std::abs(v[i].position.x - minX) < kEps, top = std::abs(v[i].position.y - minY) < kEps;
        if (std::abs(v[i].tex_coord.x - (left ? uAtMinX : uAtMaxX)) > 1e-5f) return false;
        if (std::abs(v[i].tex_coord.y - (top ? vAtMinY : vAtMaxY)) > 1e-5f) return false;
    }
    box = {minX, maxX, minY, maxY, uAtMinX, uAtMaxX, vAtMinY, vAtMaxY};
    return true;
}

// An upright rectangle (the usual sprite) is drawn as a picture copy: exact
// edges, and none of the triangle rasteriser's limits. False when the four
// vertices are not an upright rectangle with the picture mapped straight on.
bool DrawUprightRectangle(SDL_Renderer* renderer, const SDL_Vertex* v, SDL_Texture* tex, SDL_Color color, float outW,
                          float outH) {
    constexpr float kEps = kBoxEps;
    UprightBox box;
    if (!AsUprightBox(v, box)) return false;
    const auto [minX, maxX, minY, maxY, uAtMinX, uAtMaxX, vAtMinY, vAtMaxY] = box;
    SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
    if (!tex) {
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        return SDL_RenderFillRectF(renderer, &dst) == 0;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    float u0 = std::min(uAtMinX, uAtMaxX), u1 = std::max(uAtMinX, uAtMaxX);
    float v0 = std::min(vAtMinY, vAtMaxY), v1 = std::max(vAtMinY, vAtMaxY);
    if (u0 < -kEps || v0 < -kEps || u1 > 1 + kEps || v1 > 1 + kEps) return false;  // a repeating picture
    SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))), static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                 0, 0};
    src.w = static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x;
    src.h = static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    if (uAtMinX > uAtMaxX) flip |= SDL_FLIP_HORIZONTAL;
    if (vAtMinY > vAtMaxY) flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    // An opaque picture covers what is under it: no blending. One drawn at the
    // size it was made goes to whole pixels at exactly that size, unfiltered,
    // so it is a plain copy (the software renderer's fastest path).
    SDL_SetTextureBlendMode(tex, SdlTextures::IsOpaque(tex) && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const bool exact = std::abs(dst.w - static_cast<float>(src.w)) < 1 && std::abs(dst.h - static_cast<float>(src.h)) < 1;
    SDL_SetTextureScaleMode(tex, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    int rc = 0;
    if (exact) {
        const SDL_Rect whole{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), src.w, src.h};
        rc = flip == SDL_FLIP_NONE ? SDL_RenderCopy(renderer, tex, &src, &whole)
                                   : SDL_RenderCopyEx(renderer, tex, &src, &whole, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else {
        // Much larger than the screen (a veil stretched over everything): only
        // the part on the screen is drawn, so the software renderer never
        // scales the whole of it.
        SDL_FRect d = dst;
        SDL_Rect from = src;
        if (dst.w * dst.h > 4 * outW * outH) {
            const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
            const float x1 = std::min(dst.x + dst.w, outW), y1 = std::min(dst.y + dst.h, outH);
            if (x1 <= x0 || y1 <= y0) return true;  // nothing of it on the screen
            float fx0 = (x0 - dst.x) / dst.w, fx1 = (x1 - dst.x) / dst.w;
            float fy0 = (y0 - dst.y) / dst.h, fy1 = (y1 - dst.y) / dst.h;
            if (flip & SDL_FLIP_HORIZONTAL) std::tie(fx0, fx1) = std::pair{1 - fx1, 1 - fx0};
            if (flip & SDL_FLIP_VERTICAL) std::tie(fy0, fy1) = std::pair{1 - fy1, 1 - fy0};
            from.x = src.x + static_cast<int>(std::floor(fx0 * static_cast<float>(src.w)));
            from.y = src.y + static_cast<int>(std::floor(fy0 * static_cast<float>(src.h)));
            from.w = std::max(1, src.x + static_cast<int>(std::ceil(fx1 * static_cast<float>(src.w))) - from.x);
            from.h = std::max(1, src.y + static_cast<int>(std::ceil(fy1 * static_cast<float>(src.h))) - from.y);
            // The screen area those whole texels cover.
            const float sx = dst.w / static_cast<float>(src.w), sy = dst.h / static_cast<float>(src.h);
            const float skipU = static_cast<float>((flip & SDL_FLIP_HORIZONTAL) ? src.x + src.w - (from.x + from.w) : from.x - src.x);
            const float skipV = static_cast<float>((flip & SDL_FLIP_VERTICAL) ? src.y + src.h - (from.y + from.h) : from.y - src.y);
            d = SDL_FRect{dst.x + skipU * sx, dst.y + skipV * sy, static_cast<float>(from.w) * sx, static_cast<float>(from.h) * sy};
        }
        rc = flip == SDL_FLIP_NONE ? SDL_RenderCopyF(renderer, tex, &from, &d)
                                   : SDL_RenderCopyExF(renderer, tex, &from, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return rc == 0;
}

// True when drawing the command inside any clip rectangle gives exactly the
// pixels the unclipped draw gives there: a fill, or a picture copied at the
// very size it was made, not flipped (SDL's software renderer clips those
// whole pixels at a time). Anything scaled, flipped or turned may sample its
// picture a little differently when clipped, so a partial redraw takes it whole.
bool ClipExact(const SDL_Vertex* v, std::uint32_t count, SDL_Texture* tex) {
    if (count != 4) return false;
    constexpr float kEps = kBoxEps;
    UprightBox box;
    if (!AsUprightBox(v, box)) return false;
    const auto [minX, maxX, minY, maxY, u0, u1, v0, v1] = box;
    if (!tex || SdlTextures::IsUniform(tex)) return true;
    if (u0 > u1 || v0 > v1 || u0 < -kEps || v0 < -kEps || u1 > 1 + kEps || v1 > 1 + kEps) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    const long sw = std::lround(u1 * static_cast<float>(tw)) - std::lround(u0 * static_cast<float>(tw));
    const long sh = std::lround(v1 * static_cast<float>(th)) - std::lround(v0 * static_cast<float>(th));
    return std::abs(maxX - minX - static_cast<float>(sw)) < 1 && std::abs(maxY - minY - static_cast<float>(sh)) < 1;
}

// True when a window had better not use GL at all: asked for by the user
// (SNACK_RENDERER=software, LIBGL_ALWAYS_SOFTWARE), or no GPU is there (Linux
// lists a GPU as a render node under /dev/dri).
bool PreferSoftwareRenderer() {
#ifdef __EMSCRIPTEN__
    return false;  // the browser's WebGL is the way to the screen
#else
    const char* want = std::getenv("SNACK_RENDERER");
    if (want && std::string_view(want) == "software") return true;
    if (want && std::string_view(want) == "accelerated") return false;
    const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (soft && *soft && std::string_view(soft) != "0") return true;
#ifdef __linux__
    std::error_code ec;
    if (!std::filesystem::exists("/dev/dri", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return false;
    return true;
#else
    return false;
#endif
#endif
}

// True when `renderer` is GL drawn by Mesa's software rasterisers.
bool SoftwareGl(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
    (void)renderer;
    return false;
#else
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || !std::string_view(info.name).starts_with("opengl"))
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    std::string_view n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string_view::npos || n.find("softpipe") != std::string_view::npos ||
           n.find("swrast") != std::string_view::npos;
#endif
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformConfig& config, std::string* error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(config));
    std::string why;
    if (!p->Init(why)) {
        if (error) *error = why;
        return nullptr;
    }
    return p;
}

SdlPlatform::SdlPlatform(const SdlPlatformConfig& config) : config_(config), scratch_(std::make_unique<Scratch>()) {}

SdlPlatform::~SdlPlatform() {
    Assets::SetGlyphMeasurer(nullptr);
    if (layer_) SDL_DestroyTexture(layer_);
    textures_.reset();  // its textures belong to the renderer
    sdlMixer_.Close();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (sdlStarted_) SDL_Quit();
}

bool SdlPlatform::Init(std::string& error) {
    if (config_.width <= 0 || config_.height <= 0) {
        error = "the window size must be positive";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (config_.headless) {
        // No person is looking: no video at all. A run that shows nothing
        // draws nothing; otherwise SDL's software renderer draws into a
        // picture of our own, and no graphics driver is ever loaded.
        if (SDL_Init(0) != 0) {
            error = "could not start SDL: " + SdlError();
            return false;
        }
        sdlStarted_ = true;
        if (config_.draw) {
            // 32-bit pixels without alpha, as a window on a usual screen has.
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, config_.width, config_.height, 32, SDL_PIXELFORMAT_RGB888);
            if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
            if (!renderer_) {
                error = "could not create a renderer: " + SdlError();
                return false;
            }
        }
    } else {
        // Without a GPU the GL renderer is Mesa's rasteriser, slower than
        // SDL's own software renderer and many times heavier: find out before
        // any GL is loaded (the window's own picture is then no GL texture either).
        const bool software = PreferSoftwareRenderer();
        if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = "could not start SDL video: " + SdlError();
            return false;
        }
        sdlStarted_ = true;
        const char* d = SDL_GetCurrentVideoDriver();
        videoDriver_ = d ? d : "";
        int wx = SDL_WINDOWPOS_CENTERED, wy = SDL_WINDOWPOS_CENTERED, ww = config_.width, wh = config_.height;
        bool fullscreen = false;
        if (config_.restoreWindow) {
            std::vector<engine::Rect> screens;
            for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
                SDL_Rect r;
                if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
                    screens.push_back({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                       static_cast<float>(r.h)});
            }
            const engine::WindowState& st = config_.window;
            if (engine::WindowStateFits(st, screens)) {
                ww = st.width;
                wh = st.height;
                if (st.positioned) {
                    wx = st.x;
                    wy = st.y;
                }
                fullscreen = st.fullscreen;
            } else {
                Log::Warning("Window: the saved size " + std::to_string(st.width) + " x " + std::to_string(st.height) +
                             " is larger than every screen; the window opens at its default size");
            }
        }
        window_ = SDL_CreateWindow(config_.title.c_str(), wx, wy, ww, wh,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!window_) {
            error = "could not open a window: " + SdlError();
            return false;
        }
        RememberWindowed();
        if (fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!software) {
            Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
            if (config_.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
            renderer_ = SDL_CreateRenderer(window_, -1, rflags);
            if (renderer_ && SoftwareGl(renderer_)) {
                Log::Info("The GL renderer draws in software; SDL's software renderer is used instead");
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
            } else if (!renderer_) {
                Log::Warning("No accelerated renderer (" + SdlError() + "); drawing in software");
            }
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            error = "could not create a renderer: " + SdlError();
            return false;
        }
    }
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        softwareRaster_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
        // The software renderer says it waits for the screen but does not:
        // such a window paces its frames itself.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !softwareRaster_;
    }
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // SDL2_ttf and SDL2_image are loaded by the pictures the first time one
    // needs them (a glyph not in the cache, an SVG, a screenshot).
    textures_ = std::make_unique<SdlTextures>(renderer_, config_.pictureCache);
    // Opaque pictures (and the layer) in the output's own format: copied
    // onto it without a conversion.
    if (window_) windowFormat_ = SDL_GetWindowPixelFormat(window_);
    else if (surface_) windowFormat_ = surface_->format->format;
    if (renderer_ && windowFormat_ != SDL_PIXELFORMAT_UNKNOWN) textures_->SetOpaqueFormat(windowFormat_);
#ifndef __EMSCRIPTEN__
    // SDL's software renderer draws onto the window's own picture (or ours),
    // which keeps what it showed: frames are redrawn only where they changed.
    // SNACK_WHOLE_FRAMES=1 draws every frame whole (to compare).
    const char* whole = std::getenv("SNACK_WHOLE_FRAMES");
    partial_ = config_.partialRedraw && renderer_ && softwareRaster_ && (window_ || surface_) && !(whole && *whole == '1');
#endif
    {
        SdlTextures* t = textures_.get();
        Assets::SetGlyphMeasurer([t](std::string_view font, char32_t cp, int px, int& w, int& h) {
            return t->MeasureGlyph(font, cp, px, w, h);
        });
    }

    // A headless run plays no sound: a silent mixer keeps it deterministic.
    if (!config_.headless) {
        if (NothingToPlayOn()) {
            // Opening audio here would only make the sound library print its
            // search for a card (the ALSA lines), which SDL cannot quiet.
            Log::Warning("No sound: this machine has no sound card (no /dev/snd) and no sound server");
        } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            audioStarted_ = true;
            sdlMixer_.Open();  // logs why when it can't; the silent mixer stands in
        } else {
            Log::Warning("No sound: could not start SDL audio (" + SdlError() + ")");
        }
    }

    if (!config_.headless) SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    UpdateSize();
    return true;
}

bool SdlPlatform::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("Could not open " + url + ": " + SdlError());
    return false;
}

Mixer& SdlPlatform::mixer() {
    if (sdlMixer_.isOpen()) return sdlMixer_;
    return silent_;
}

void SdlPlatform::UpdateSize() {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    } else if (width_ == 0) {
        width_ = config_.width;
        height_ = config_.height;
    }
    if (textures_) textures_->SetScreenSize(width_, height_);
}

Vec2 SdlPlatform::ToScreen(float windowX, float windowY) const {
    int ww = width_, wh = height_;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
    return {windowX * sx, static_cast<float>(height_) - windowY * sy};
}

Vec2 SdlPlatform::FingerToScreen(float x, float y) const {
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

void SdlPlatform::UpdatePause(std::vector<InputEvent>& out) {
    bool paused = !focused_ || minimised_ || background_;
    if (paused == reportedPause_) return;
    reportedPause_ = paused;
    out.push_back(InputEvent::MakeSwitch(InputEvent::Kind::Pause, paused));
}

void SdlPlatform::SetMinimised(bool minimised, std::vector<InputEvent>& out) {
    if (minimised == minimised_) return;
    minimised_ = minimised;
    out.push_back(InputEvent::MakeSwitch(InputEvent::Kind::Minimise, minimised));
}

namespace {

KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    default: break;
    }
    return KeyCode::Unknown;
}

}  // namespace

void SdlPlatform::RememberWindowed() {
    if (!window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    windowed_.positioned = true;
}

engine::WindowState SdlPlatform::WindowPlacement() const {
    engine::WindowState s = windowed_;
    s.fullscreen = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return s;
}

void SdlPlatform::ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) RememberWindowed();
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning("Window: can't switch full screen: " + SdlError());
}

void SdlPlatform::HandleEvent(const SDL_Event& ev, std::vector<InputEvent>& out) {
    using PK = PointerEvent::Kind;
    switch (ev.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        if (!quit_) {
            quit_ = true;
            out.push_back(InputEvent::MakeQuit());
        }
        return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        background_ = true;
        UpdatePause(out);
        break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        UpdatePause(out);
        break;
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetMinimised(true, out);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetMinimised(false, out);
            redraw_ = true;  // shown again: the whole frame, whatever the window kept
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            redraw_ = true;  // the window lost its picture: the last frame is shown again
            break;
        case SDL_WINDOWEVENT_MOVED:
            RememberWindowed();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            RememberWindowed();
            wholeNext_ = true;  // the window's picture is made anew at its size
            prefetch_ = true;   // and the pictures at their new sizes
            const int oldW = width_, oldH = height_;
            UpdateSize();
            if (width_ != oldW || height_ != oldH) out.push_back(InputEvent::MakeResize(width_, height_));
            break;
        }
        default:
            break;
        }
        UpdatePause(out);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        DropLayer();
        if (ev.type == SDL_RENDER_DEVICE_RESET) textures_->Clear();  // the pictures went with the device; they are made again when drawn
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // F11 is the window's own business: full screen or not.
        if (ev.type == SDL_KEYDOWN && ev.key.repeat == 0 && ev.key.keysym.sym == SDLK_F11) {
            ToggleFullscreen();
            break;
        }
        // A held key repeats; the game hears the press once.
        if (ev.key.repeat == 0)
            if (KeyCode k = KeyOf(ev.key.keysym.sym); k != KeyCode::Unknown)
                out.push_back(InputEvent::MakeKey(k, ev.type == SDL_KEYDOWN));
        break;
    case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID)
            out.push_back(InputEvent::MakePointer(PK::Move, ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y))));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
            out.push_back(InputEvent::MakePointer(ev.type == SDL_MOUSEBUTTONDOWN ? PK::Down : PK::Up,
                                                  ToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y))));
        break;
    case SDL_FINGERDOWN:
        // The first finger down owns the pointer; others are ignored until it lifts.
        if (!fingerDown_) {
            fingerDown_ = true;
            finger_ = ev.tfinger.fingerId;
            out.push_back(InputEvent::MakePointer(PK::Down, FingerToScreen(ev.tfinger.x, ev.tfinger.y)));
        }
        break;
    case SDL_FINGERMOTION:
        if (fingerDown_ && ev.tfinger.fingerId == finger_)
            out.push_back(InputEvent::MakePointer(PK::Move, FingerToScreen(ev.tfinger.x, ev.tfinger.y)));
        break;
    case SDL_FINGERUP:
        if (fingerDown_ && ev.tfinger.fingerId == finger_) {
            fingerDown_ = false;
            out.push_back(InputEvent::MakePointer(PK::Up, FingerToScreen(ev.tfinger.x, ev.tfinger.y)));
        }
        break;
    default:
        break;
    }
}

void SdlPlatform::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event ev;
    if (window_)  // headless, nothing can happen: no window, no events
        while (SDL_PollEvent(&ev)) HandleEvent(ev, out);
    // A size change the window manager made without telling (or before the
    // first poll) still reaches the game.
    const int oldW = width_, oldH = height_;
    UpdateSize();
    if (width_ != oldW || height_ != oldH) {
        out.push_back(InputEvent::MakeResize(width_, height_));
        redraw_ = true;
    }
    // The game draws a frame only when it differs from the last one, so a
    // window that lost its picture is given the last frame again here.
    if (redraw_ && presented_ && renderer_ && !minimised_) {
        wholeNext_ = true;
        Draw(last_);
        SDL_RenderPresent(renderer_);
        redraw_ = false;
    }
}

// Draws the list's commands [from, to) onto the current target; with `clear`
// first the background (and the bars around a screen of another shape).
void SdlPlatform::DrawRange(const DrawList& list, std::uint32_t from, std::uint32_t to, bool clear, const SDL_Rect* region) {
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        outW = width_;
        outH = height_;
    }
    // The world's screen normally is the output; a replay of a recording made at
    // another size is fitted into the window with bars.
    float listW = static_cast<float>(list.screenWidth > 0 ? list.screenWidth : outW);
    float listH = static_cast<float>(list.screenHeight > 0 ? list.screenHeight : outH);
    float fit = std::min(static_cast<float>(outW) / listW, static_cast<float>(outH) / listH);
    float offX = (static_cast<float>(outW) - listW * fit) / 2;
    float offY = (static_cast<float>(outH) - listH * fit) / 2;
    bool bars = offX >= 0.5f || offY >= 0.5f;

    Color bg = list.views.empty() ? Color{0, 0, 0, 1} : list.views.front().background;
    if (region) {
        // Only the region, over the background (partial redraws have no bars).
        bars = false;
        SDL_RenderSetClipRect(renderer_, region);
        SDL_Color back = ToSdl(bg);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
        SDL_RenderFillRect(renderer_, region);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        clear = false;
    }
    if (clear) {
        SDL_Color back = bars ? SDL_Color{0, 0, 0, 255} : ToSdl(bg);
        SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
        SDL_RenderClear(renderer_);
    }
    if (bars) {
        if (clear) {
            SDL_Color c = ToSdl(bg);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
            SDL_FRect area{offX, offY, listW * fit, listH * fit};
            SDL_RenderFillRectF(renderer_, &area);
        }
        // Pictures that reach past the recorded screen (a wide backdrop) stay
        // inside it: the bars are not part of the scene.
        const SDL_Rect clip{static_cast<int>(std::lround(offX)), static_cast<int>(std::lround(offY)),
                            static_cast<int>(std::lround(listW * fit)), static_cast<int>(std::lround(listH * fit))};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    // A command's own clip (screen pixels of the list, y up) inside the bars' clip.
    const SDL_Rect screenClip{static_cast<int>(std::lround(offX)), static_cast<int>(std::lround(offY)),
                              static_cast<int>(std::lround(listW * fit)), static_cast<int>(std::lround(listH * fit))};
    bool commandClipped = false;
    SDL_Rect commandClip{};
    // False when the command's clip leaves nothing of it to draw.
    auto setClip = [&](const DrawCommand& cmd) {
        if (!cmd.clipped && !commandClipped) return true;
        if (!cmd.clipped) {
            commandClipped = false;
            SDL_RenderSetClipRect(renderer_, region ? region : bars ? &screenClip : nullptr);
            return true;
        }
        const int x0 = static_cast<int>(std::lround(offX + cmd.clip.x * fit));
        const int y0 = static_cast<int>(std::lround(offY + (listH - cmd.clip.yMax()) * fit));
        const int x1 = static_cast<int>(std::lround(offX + cmd.clip.xMax() * fit));
        const int y1 = static_cast<int>(std::lround(offY + (listH - cmd.clip.y) * fit));
        SDL_Rect want{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (bars && !SDL_IntersectRect(&want, &screenClip, &want)) return false;
        if (region && !SDL_IntersectRect(&want, region, &want)) return false;
        if (want.w <= 0 || want.h <= 0) return false;  // SDL would take an empty clip for none
        if (commandClipped && SDL_RectEquals(&want, &commandClip)) return true;
        commandClipped = true;
        commandClip = want;
        SDL_RenderSetClipRect(renderer_, &want);
        return true;
    };

    std::vector<SDL_Vertex>& verts = scratch_->vertices;
    for (const CameraView& view : list.views) {
        float ppu = view.orthographicSize > 0 ? listH / (2.0f * view.orthographicSize) : 1.0f;
        float scale = ppu * fit;
        float cx = offX + listW * fit / 2, cy = offY + listH * fit / 2;
        const std::uint32_t first = std::max(view.firstCommand, from);
        const std::uint32_t end = std::min({view.firstCommand + view.commandCount, to, static_cast<std::uint32_t>(list.commands.size())});
        for (std::uint32_t c = first; c < end; ++c) {
            const DrawCommand& cmd = list.commands[c];
            if (cmd.vertexCount == 0 || cmd.indexCount == 0) continue;
            if (region && (c >= bounds_.size() || !SDL_HasIntersection(&bounds_[c].rect, region))) continue;
            if (!setClip(cmd)) continue;
            if (cmd.firstVertex + cmd.vertexCount > list.vertices.size() ||
                cmd.firstIndex + cmd.indexCount > list.indices.size())
                continue;
            const int* idx = list.indices.data() + cmd.firstIndex;
            bool valid = cmd.indexCount % 3 == 0;
            for (std::uint32_t i = 0; valid && i < cmd.indexCount; ++i)
                valid = idx[i] >= 0 && static_cast<std::uint32_t>(idx[i]) < cmd.vertexCount;
            if (!valid) {
                if (!warnedGeometry_) {
                    warnedGeometry_ = true;
                    Log::Warning("A mesh of \"" + std::string(cmd.objectName) + "\" has bad triangle indices; it is not drawn");
                }
                continue;
            }
            SDL_Color color = ToSdl(cmd.color);
            verts.resize(cmd.vertexCount);
            for (std::uint32_t i = 0; i < cmd.vertexCount; ++i) {
                const DrawVertex& dv = list.vertices[cmd.firstVertex + i];
                verts[i].position.x = cx + (dv.position.x - view.position.x) * scale;
                verts[i].position.y = cy - (dv.position.y - view.position.y) * scale;
                verts[i].tex_coord.x = dv.uv.x;
                verts[i].tex_coord.y = dv.uv.y;
                verts[i].color = color;
            }
            // Off the screen altogether: not drawn, and its picture not made.
            float minX = verts[0].position.x, maxX = minX, minY = verts[0].position.y, maxY = minY;
            for (const SDL_Vertex& v : verts) {
                minX = std::min(minX, v.position.x);
                maxX = std::max(maxX, v.position.x);
                minY = std::min(minY, v.position.y);
                maxY = std::max(maxY, v.position.y);
            }
            const float sw = static_cast<float>(outW), sh = static_cast<float>(outH);
            if (maxX < 0 || maxY < 0 || minX > sw || minY > sh) continue;
            SDL_Texture* tex = nullptr;
            if (cmd.texture) tex = textures_->Get(*cmd.texture, CommandZoom(verts.data(), idx, cmd.indexCount, *cmd.texture));
            // A picture of one colour (a dimming veil) is a fill of that colour:
            // no scaling of a picture larger than the screen.
            if (SDL_Color fill; cmd.vertexCount == 4 && tex && textures_->UniformColor(tex, fill)) {
                const SDL_Color tinted{static_cast<Uint8>((fill.r * color.r + 127) / 255), static_cast<Uint8>((fill.g * color.g + 127) / 255),
                                       static_cast<Uint8>((fill.b * color.b + 127) / 255), static_cast<Uint8>((fill.a * color.a + 127) / 255)};
                if (DrawUprightRectangle(renderer_, verts.data(), nullptr, tinted, sw, sh)) continue;
            }
            if (cmd.vertexCount == 4 && DrawUprightRectangle(renderer_, verts.data(), tex, color, sw, sh)) continue;
            const SDL_Vertex* drawVerts = verts.data();
            int drawCount = static_cast<int>(cmd.vertexCount);
            const int* drawIdx = idx;
            int drawIdxCount = static_cast<int>(cmd.indexCount);
            if (softwareRaster_) {
                int tw = 0, th = 0;
                if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
                float factor = static_cast<float>(std::max({tw, th, 255}));
                double largest = 0;
                for (std::uint32_t t = 0; t + 2 < cmd.indexCount; t += 3)
                    largest = std::max(largest, TriangleArea(verts[static_cast<std::size_t>(idx[t])],
                                                             verts[static_cast<std::size_t>(idx[t + 1])],
                                                             verts[static_cast<std::size_t>(idx[t + 2])]));
                if (int depth = SplitDepth(largest, factor); depth > 0) {
                    scratch_->split.clear();
                    scratch_->splitIndices.clear();
                    for (std::uint32_t t = 0; t + 2 < cmd.indexCount; t += 3)
                        Subdivide(verts[static_cast<std::size_t>(idx[t])], verts[static_cast<std::size_t>(idx[t + 1])],
                                  verts[static_cast<std::size_t>(idx[t + 2])], depth, sw, sh, scratch_->split,
                                  scratch_->splitIndices);
                    if (scratch_->splitIndices.empty()) continue;
                    drawVerts = scratch_->split.data();
                    drawCount = static_cast<int>(scratch_->split.size());
                    drawIdx = scratch_->splitIndices.data();
                    drawIdxCount = static_cast<int>(scratch_->splitIndices.size());
                }
            }
            if (SDL_RenderGeometry(renderer_, tex, drawVerts, drawCount, drawIdx, drawIdxCount) != 0 && !warnedGeometry_) {
                warnedGeometry_ = true;
                Log::Warning("Could not draw \"" + std::string(cmd.objectName) + "\": " + SdlError());
            }
        }
    }
    if (bars || commandClipped || region) SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// True when command x of `a` and command y of `b` draw the same picture, colour,
// clip and every vertex (the views are for the callers to compare).
bool SameDrawing(const DrawList& a, const DrawCommand& x, const DrawList& b, const DrawCommand& y) {
    if (x.texture != y.texture || !(x.color == y.color) || x.vertexCount != y.vertexCount || x.indexCount != y.indexCount ||
        x.clipped != y.clipped || (x.clipped && !(x.clip == y.clip)))
        return false;
    if (x.firstVertex + x.vertexCount > a.vertices.size() || y.firstVertex + y.vertexCount > b.vertices.size() ||
        x.firstIndex + x.indexCount > a.indices.size() || y.firstIndex + y.indexCount > b.indices.size())
        return false;
    return std::memcmp(&a.vertices[x.firstVertex], &b.vertices[y.firstVertex], x.vertexCount * sizeof(DrawVertex)) == 0 &&
           std::memcmp(&a.indices[x.firstIndex], &b.indices[y.firstIndex], x.indexCount * sizeof(int)) == 0;
}

// True when command `c` draws the same in both lists (its view, picture,
// colour and every vertex), whatever the objects are called.
bool SameCommand(const DrawList& a, const DrawList& b, std::uint32_t c, const CameraView& va, const CameraView& vb) {
    if (!(va.position == vb.position) || va.orthographicSize != vb.orthographicSize || !(va.background == vb.background))
        return false;
    return SameDrawing(a, a.commands[c], b, b.commands[c]);
}

// How many leading commands draw the same in both lists.
std::uint32_t CommonPrefix(const DrawList& a, const DrawList& b) {
    if (a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight || a.views.size() != b.views.size())
        return 0;
    std::uint32_t n = 0;
    for (std::size_t v = 0; v < a.views.size(); ++v) {
        const CameraView &va = a.views[v], &vb = b.views[v];
        if (va.firstCommand != n || vb.firstCommand != n) return n;
        const std::uint32_t count = std::min(va.commandCount, vb.commandCount);
        for (std::uint32_t i = 0; i < count; ++i, ++n)
            if (n >= a.commands.size() || n >= b.commands.size() || !SameCommand(a, b, n, va, vb)) return n;
        if (va.commandCount != vb.commandCount) return n;
    }
    return n;
}

}  // namespace

// The pictures at the back that stay put (the backdrop, the counter, trays,
// grill, fryer) are drawn once into one opaque screen-sized picture, the
// layer; a frame is that one copy and then only the commands after it. The
// layer is made again when something in it changes (or the output size),
// and grown when more of the front has stayed put for a while.
void SdlPlatform::Draw(const DrawList& list, bool showing) {
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        outW = width_;
        outH = height_;
    }
    const auto total = static_cast<std::uint32_t>(list.commands.size());
    if (prefetch_ && showing) {
        prefetch_ = false;
        PrefetchPictures(list, outW, outH);
    }
    if (partial_) {
        // The output keeps what it showed: only what changed is drawn again.
        if (showing) lastWhole_ = !DrawChanged(list, outW, outH);
        else DrawRange(list, 0, total, true);
        return;
    }
    const bool layerFits = layer_ && layerW_ == outW && layerH_ == outH && CommonPrefix(list, layerList_) >= layerCount_;
    if (showing) {
        if (layer_ && !layerFits) {
            SDL_DestroyTexture(layer_);
            layer_ = nullptr;
        }
        // The back has stayed put since the last frame: worth a layer when it
        // is not there yet, or when it could hold clearly more than it does.
        const std::uint32_t common = CommonPrefix(list, previous_);
        stableFrames_ = common > 0 && common == lastCommon_ ? stableFrames_ + 1 : 0;
        lastCommon_ = common;
        const bool grow = layer_ && common > layerCount_ + kLayerGrowth && stableFrames_ >= kLayerSettleFrames;
        if ((!layer_ && stableFrames_ >= 1 && common >= kLayerMinCommands) || grow) MakeLayer(list, common, outW, outH);
        previous_ = list;  // keeps its capacity
    }
    if (layer_ && (showing || layerFits)) {
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
        DrawRange(list, layerCount_, total, false);
    } else {
        DrawRange(list, 0, total, true);
    }
}

namespace {

// Partial redraws: how far ahead the comparison looks for a command that
// moved in the list (one inserted or removed before it), how many separate
// rectangles a frame redraws at most, and the share of the output above which
// the whole frame is drawn instead.
constexpr std::uint32_t kLookAhead = 12;
constexpr std::size_t kMaxDirty = 8;
constexpr double kWholeShare = 0.6;

std::int64_t Area(const SDL_Rect& r) { return static_cast<std::int64_t>(r.w) * r.h; }

bool SameViews(const DrawList& a, const DrawList& b) {
    if (a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight || a.views.size() != b.views.size()) return false;
    for (std::size_t v = 0; v < a.views.size(); ++v) {
        const CameraView &x = a.views[v], &y = b.views[v];
        if (!(x.position == y.position) || x.orthographicSize != y.orthographicSize || !(x.background == y.background) ||
            x.gui != y.gui)
            return false;
    }
    return true;
}

// True when command i of `a` and command j of `b` draw the same (same view,
// picture, colour, clip and every vertex), whatever the objects are called.
bool SameCommandAt(const DrawList& a, std::uint32_t i, std::uint32_t viewA, const DrawList& b, std::uint32_t j,
                   std::uint32_t viewB) {
    if (viewA != viewB) return false;
    return SameDrawing(a, a.commands[i], b, b.commands[j]);
}

}  // namespace

// Where each command lands on the output, the way DrawRange places it (a
// pixel of margin for rounding), cut to its clip and to the output.
void SdlPlatform::MeasureCommands(const DrawList& list, int outW, int outH, std::vector<CommandBound>& out) {
    out.resize(list.commands.size());
    const float listW = static_cast<float>(list.screenWidth > 0 ? list.screenWidth : outW);
    const float listH = static_cast<float>(list.screenHeight > 0 ? list.screenHeight : outH);
    const float fit = std::min(static_cast<float>(outW) / listW, static_cast<float>(outH) / listH);
    const float offX = (static_cast<float>(outW) - listW * fit) / 2;
    const float offY = (static_cast<float>(outH) - listH * fit) / 2;
    const SDL_Rect screen{0, 0, outW, outH};
    for (CommandBound& b : out) b = CommandBound{};
    SDL_Vertex quad[4];
    for (std::uint32_t vi = 0; vi < list.views.size(); ++vi) {
        const CameraView& view = list.views[vi];
        const float ppu = view.orthographicSize > 0 ? listH / (2.0f * view.orthographicSize) : 1.0f;
        const float scale = ppu * fit;
        const float cx = offX + listW * fit / 2, cy = offY + listH * fit / 2;
        const std::uint32_t end = std::min(view.firstCommand + view.commandCount, static_cast<std::uint32_t>(list.commands.size()));
        for (std::uint32_t c = view.firstCommand; c < end; ++c) {
            const DrawCommand& cmd = list.commands[c];
            CommandBound& b = out[c];
            b.view = vi;
            if (cmd.vertexCount == 0 || cmd.indexCount == 0 || cmd.firstVertex + cmd.vertexCount > list.vertices.size() ||
                cmd.firstIndex + cmd.indexCount > list.indices.size())
                continue;
            float minX = 0, maxX = 0, minY = 0, maxY = 0;
            for (std::uint32_t i = 0; i < cmd.vertexCount; ++i) {
                const DrawVertex& dv = list.vertices[cmd.firstVertex + i];
                const float x = cx + (dv.position.x - view.position.x) * scale;
                const float y = cy - (dv.position.y - view.position.y) * scale;
                if (i == 0) {
                    minX = maxX = x;
                    minY = maxY = y;
                } else {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
                if (cmd.vertexCount == 4) {
                    quad[i].position = {x, y};
                    quad[i].tex_coord = {dv.uv.x, dv.uv.y};
                    quad[i].color = SDL_Color{255, 255, 255, 255};
                }
            }
            if (!(maxX >= -1e7f && minX <= 1e7f && maxY >= -1e7f && minY <= 1e7f)) {
                b.rect = screen;  // far off or not a number: taken as everywhere
                b.exact = false;
                continue;
            }
            const int x0 = static_cast<int>(std::floor(minX)) - 1, y0 = static_cast<int>(std::floor(minY)) - 1;
            const int x1 = static_cast<int>(std::ceil(maxX)) + 1, y1 = static_cast<int>(std::ceil(maxY)) + 1;
            SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            if (cmd.clipped) {
                const int cx0 = static_cast<int>(std::lround(offX + cmd.clip.x * fit));
                const int cy0 = static_cast<int>(std::lround(offY + (listH - cmd.clip.yMax()) * fit));
                const int cx1 = static_cast<int>(std::lround(offX + cmd.clip.xMax() * fit));
                const int cy1 = static_cast<int>(std::lround(offY + (listH - cmd.clip.y) * fit));
                const SDL_Rect clip{cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
                if (!SDL_IntersectRect(&r, &clip, &r)) continue;
            }
            if (!SDL_IntersectRect(&r, &screen, &r)) continue;
            b.rect = r;
            if (cmd.vertexCount != 4) {
                b.exact = false;
            } else if (!cmd.texture) {
                b.exact = ClipExact(quad, 4, nullptr);
            } else {
                // Whether its picture is copied at its size is asked only of
                // the few commands that touch a redrawn region.
                const int* idx = list.indices.data() + cmd.firstIndex;
                bool valid = cmd.indexCount >= 3;
                for (std::uint32_t i = 0; valid && i < 3; ++i) valid = idx[i] >= 0 && idx[i] < 4;
                if (!valid) {
                    b.exact = false;
                    continue;
                }
                b.known = false;
                b.zoom = CommandZoom(quad, idx, cmd.indexCount, *cmd.texture);
                std::copy(quad, quad + 4, b.quad);
            }
        }
    }
}

bool SdlPlatform::Exact(CommandBound& b, const DrawCommand& cmd) {
    if (!b.known) {
        b.known = true;
        SDL_Texture* tex = cmd.texture ? textures_->Get(*cmd.texture, b.zoom) : nullptr;
        b.exact = tex && ClipExact(b.quad, 4, tex);
    }
    return b.exact;
}

// Adds a rectangle to the frame's dirty region: merged with every one it
// overlaps, and the region kept to a few rectangles.
void SdlPlatform::AddDirty(SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            if (SDL_HasIntersection(&r, &dirty_[i])) {
                SDL_UnionRect(&r, &dirty_[i], &r);
                dirty_[i] = dirty_.back();
                dirty_.pop_back();
                merged = true;
                break;
            }
    }
    dirty_.push_back(r);
    while (dirty_.size() > kMaxDirty) {
        // The two whose union adds least.
        std::size_t bi = 0, bj = 1;
        std::int64_t best = -1;
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            for (std::size_t j = i + 1; j < dirty_.size(); ++j) {
                SDL_Rect u;
                SDL_UnionRect(&dirty_[i], &dirty_[j], &u);
                const std::int64_t extra = Area(u) - Area(dirty_[i]) - Area(dirty_[j]);
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        SDL_Rect u;
        SDL_UnionRect(&dirty_[bi], &dirty_[bj], &u);
        dirty_[bj] = dirty_.back();
        dirty_.pop_back();
        dirty_[bi] = dirty_.back();
        dirty_.pop_back();
        AddDirty(u);
    }
}

// The frame against what the output shows: every command of either that has
// no same command at its place in the other (the two lists walked side by
// side, a few steps ahead for one moved by an insertion) marks where it was
// and where it is. Inside those rectangles the background and every command
// that touches them are drawn again, in order, clipped; a command that cannot
// be drawn clipped exactly first widens the region to all of it. Outside them
// every pixel is made of the same commands in the same order as before, so the
// output is exactly the whole frame drawn anew. The first frame, a new output
// size, moved cameras, bars, or a change over most of the output: drawn whole.
bool SdlPlatform::DrawChanged(const DrawList& list, int outW, int outH) {
    const auto total = static_cast<std::uint32_t>(list.commands.size());
    MeasureCommands(list, outW, outH, bounds_);
    dirty_.clear();
    const float listW = static_cast<float>(list.screenWidth > 0 ? list.screenWidth : outW);
    const float listH = static_cast<float>(list.screenHeight > 0 ? list.screenHeight : outH);
    const bool bars = std::abs(listW - static_cast<float>(outW)) >= 0.5f || std::abs(listH - static_cast<float>(outH)) >= 0.5f;
    bool whole = wholeNext_ || bars || outW != shownW_ || outH != shownH_ || !SameViews(list, previous_) ||
                 shownBounds_.size() != previous_.commands.size();
    if (!whole) {
        const auto oldTotal = static_cast<std::uint32_t>(previous_.commands.size());
        std::uint32_t i = 0, j = 0;
        auto same = [&](std::uint32_t a, std::uint32_t b) {
            return SameCommandAt(previous_, a, shownBounds_[a].view, list, b, bounds_[b].view);
        };
        while (i < oldTotal && j < total) {
            if (same(i, j)) {
                ++i;
                ++j;
                continue;
            }
            std::uint32_t skipOld = 0, skipNew = 0;
            for (std::uint32_t k = 1; k <= kLookAhead && !skipOld && !skipNew; ++k) {
                if (i + k < oldTotal && same(i + k, j)) skipOld = k;        // old ones removed
                else if (j + k < total && same(i, j + k)) skipNew = k;     // new ones inserted
            }
            if (!skipOld && !skipNew) skipOld = skipNew = 1;               // this one changed
            for (std::uint32_t k = 0; k < skipOld; ++k) AddDirty(shownBounds_[i + k].rect);
            for (std::uint32_t k = 0; k < skipNew; ++k) AddDirty(bounds_[j + k].rect);
            i += skipOld;
            j += skipNew;
        }
        for (; i < oldTotal; ++i) AddDirty(shownBounds_[i].rect);
        for (; j < total; ++j) AddDirty(bounds_[j].rect);
        // Commands that can't be clipped exactly are redrawn whole.
        for (bool grew = !dirty_.empty(); grew;) {
            grew = false;
            for (std::uint32_t c = 0; c < total && !grew; ++c) {
                CommandBound& b = bounds_[c];
                if ((b.known && b.exact) || b.rect.w <= 0) continue;
                for (const SDL_Rect& d : dirty_) {
                    SDL_Rect both;
                    if (SDL_IntersectRect(&b.rect, &d, &both) && !SDL_RectEquals(&both, &b.rect) && !Exact(b, list.commands[c])) {
                        AddDirty(b.rect);
                        grew = true;
                        break;
                    }
                }
            }
        }
        std::int64_t area = 0;
        for (const SDL_Rect& d : dirty_) area += Area(d);
        if (static_cast<double>(area) > kWholeShare * static_cast<double>(outW) * static_cast<double>(outH)) whole = true;
    }
    if (whole) {
        DrawRange(list, 0, total, true);
        dirty_.assign(1, SDL_Rect{0, 0, outW, outH});
        pixelsRedrawn_ = static_cast<std::uint64_t>(outW) * static_cast<std::uint64_t>(outH);
        ++wholeFrames_;
    } else {
        pixelsRedrawn_ = 0;
        for (const SDL_Rect& d : dirty_) {
            DrawRange(list, 0, total, false, &d);
            pixelsRedrawn_ += static_cast<std::uint64_t>(Area(d));
        }
    }
    wholeNext_ = false;
    shownW_ = outW;
    shownH_ = outH;
    std::swap(bounds_, shownBounds_);
    previous_ = list;  // keeps its capacity
    return !whole;
}

// A window moved to a screen of another pixel format gets a window picture in
// that format: the whole frame is drawn again and new opaque pictures are made
// in the new format.
void SdlPlatform::CheckWindowFormat() {
    if (!window_) return;
    const Uint32 f = SDL_GetWindowPixelFormat(window_);
    if (f == SDL_PIXELFORMAT_UNKNOWN || f == windowFormat_) return;
    Log::Info(std::string("The window's pixel format is now ") + SDL_GetPixelFormatName(f) + "; the whole window is drawn again");
    windowFormat_ = f;
    textures_->SetOpaqueFormat(f);
    wholeNext_ = true;
}

bool SdlPlatform::ReadShown(std::vector<std::uint8_t>& rgb, int& w, int& h) {
    if (!renderer_ || !presented_) return false;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_RenderFlush(renderer_);
    rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0;
}

// The pictures of a frame drawn all at once, on several threads, before the
// frame draws them one by one: a start (or a new screen size) waits for the
// largest, not for all of them in a row.
void SdlPlatform::PrefetchPictures(const DrawList& list, int outW, int outH) {
    const float listW = static_cast<float>(list.screenWidth > 0 ? list.screenWidth : outW);
    const float listH = static_cast<float>(list.screenHeight > 0 ? list.screenHeight : outH);
    const float fit = std::min(static_cast<float>(outW) / listW, static_cast<float>(outH) / listH);
    std::vector<std::pair<const Texture*, float>> wanted;
    std::vector<SDL_Vertex> verts;
    for (const CameraView& view : list.views) {
        const float ppu = view.orthographicSize > 0 ? listH / (2.0f * view.orthographicSize) : 1.0f;
        const float scale = ppu * fit;
        const std::uint32_t end = std::min(view.firstCommand + view.commandCount, static_cast<std::uint32_t>(list.commands.size()));
        for (std::uint32_t c = view.firstCommand; c < end; ++c) {
            const DrawCommand& cmd = list.commands[c];
            if (!cmd.texture || cmd.indexCount < 3 || cmd.firstVertex + cmd.vertexCount > list.vertices.size() ||
                cmd.firstIndex + cmd.indexCount > list.indices.size())
                continue;
            const int* idx = list.indices.data() + cmd.firstIndex;
            bool valid = true;
            for (std::uint32_t i = 0; valid && i < cmd.indexCount; ++i) valid = idx[i] >= 0 && static_cast<std::uint32_t>(idx[i]) < cmd.vertexCount;
            if (!valid) continue;
            verts.resize(cmd.vertexCount);
            float minX = 0, maxX = 0, minY = 0, maxY = 0;
            for (std::uint32_t i = 0; i < cmd.vertexCount; ++i) {
                const DrawVertex& dv = list.vertices[cmd.firstVertex + i];
                const float x = static_cast<float>(outW) / 2 + (dv.position.x - view.position.x) * scale;
                const float y = static_cast<float>(outH) / 2 - (dv.position.y - view.position.y) * scale;
                verts[i].position = {x, y};
                verts[i].tex_coord = {dv.uv.x, dv.uv.y};
                minX = i ? std::min(minX, x) : x;
                maxX = i ? std::max(maxX, x) : x;
                minY = i ? std::min(minY, y) : y;
                maxY = i ? std::max(maxY, y) : y;
            }
            if (maxX < 0 || maxY < 0 || minX > static_cast<float>(outW) || minY > static_cast<float>(outH)) continue;
            wanted.emplace_back(cmd.texture, CommandZoom(verts.data(), idx, cmd.indexCount, *cmd.texture));
        }
    }
    textures_->Prefetch(wanted);
}

void SdlPlatform::MakeLayer(const DrawList& list, std::uint32_t count, int w, int h) {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = SDL_CreateTexture(renderer_, textures_->opaqueFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
    if (!layer_) return;  // no layer: every frame is drawn whole
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
        SDL_SetRenderTarget(renderer_, target);
        return;
    }
    DrawRange(list, 0, count, true);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerW_ = w;
    layerH_ = h;
    layerCount_ = count;
    layerList_ = list;
    ++layersMade_;
}

void SdlPlatform::DropLayer() {
    wholeNext_ = true;
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerCount_ = 0;
    stableFrames_ = 0;
    lastCommon_ = 0;
    previous_.Clear();
}

void SdlPlatform::Present(const DrawList& list) {
    if (!renderer_) return;  // a run that shows nothing
    last_ = list;  // vectors keep their capacity: no allocation once the scene settles
    presented_ = true;
    if (minimised_ && !config_.headless) return;  // nobody sees it
    if (partial_) CheckWindowFormat();
    Draw(list);
    if (partial_ && window_ && !lastWhole_) {
        // Only the changed rectangles go to the screen.
        if (dirty_.empty()) return;
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(window_, dirty_.data(), static_cast<int>(dirty_.size())) != 0) {
            if (!warnedUpdate_) {
                warnedUpdate_ = true;
                Log::Warning("Could not show part of the window (" + SdlError() + "); the whole window is drawn again");
            }
            wholeNext_ = true;
            redraw_ = true;  // the next poll shows the whole frame
        }
        return;
    }
    SDL_RenderPresent(renderer_);
    redraw_ = false;
}

void SdlPlatform::WaitForEvents(double seconds) {
    if (!window_ || !(seconds > 0)) return;
    // Wakes at once when input arrives; the event stays queued for the next poll.
    const int ms = static_cast<int>(std::min(seconds, 1.0) * 1000.0);
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool SdlPlatform::ReadFrame(std::vector<std::uint8_t>& rgb, int& w, int& h) {
    if (!renderer_) {
        Log::Warning("This run draws no pictures");
        return false;
    }
    if (!presented_) {
        Log::Warning("No frame has been drawn yet");
        return false;
    }
    w = width_;
    h = height_;
    // The presented back buffer may be gone, so the last frame is drawn again
    // into a picture of the screen's size and read back from there.
    SDL_Texture* target = SDL_CreateTexture(renderer_, textures_->opaqueFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
    if (target && SDL_SetRenderTarget(renderer_, target) != 0) {
        SDL_DestroyTexture(target);
        target = nullptr;
    }
    if (!target) {
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0) {
            w = ow;
            h = oh;
        }
    }
    Draw(last_, false);
    rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3);
    std::string why = rc != 0 ? SdlError() : std::string();
    if (target) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(target);
    }
    if (rc != 0) {
        Log::Warning("Could not read the frame back: " + why);
        return false;
    }
    return true;
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    if (!ReadFrame(rgb, w, h)) {
        Log::Warning("No screenshot written to " + path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        Log::Warning("No screenshot written to " + path + ": " + SdlError());
        return false;
    }
    const ImageApi* img = textures_->Images();
    int rc = img ? img->SavePNG(s, path.c_str()) : -1;
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Warning("Could not write the screenshot " + path + ": " + (img ? SdlError() : std::string("SDL2_image is not there")));
        std::error_code ec;
        std::filesystem::remove(path, ec);  // no half-written picture left behind
        return false;
    }
    return true;
}

}  // namespace sdl_backend
