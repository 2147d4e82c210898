// The SDL2 backend: a resizable window (or, headless, no video at all: SDL's
// software renderer drawing into a picture in memory, or nothing), drawing the engine's draw list with
// SDL_RenderGeometry, pictures and glyphs from SdlTextures, sound from SdlMixer
// (silent when there is no audio device), and window, mouse, touch and key
// events turned into the engine's InputEvents. It knows no World.
//
// SDL is process-wide: at most one SdlPlatform exists at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/window_state.h"
#include "platform/sdl/sdl_mixer.h"
#include "platform/sdl/sdl_textures.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;
struct SDL_Texture;
struct SDL_Rect;

namespace sdl_backend {

struct SdlPlatformConfig {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "Snack Stand";
    bool vsync = true;  // window only; headless never waits
    // Headless only: false for a run that shows nothing (no screenshot), which
    // then makes no renderer and rasterises no picture; fonts still measure text.
    bool draw = true;
    // Where rasterised pictures are kept for the next start; empty: nowhere.
    std::string pictureCache;
    // Window only: the size, place and full-screen state of the last run; a
    // state larger than every screen is ignored with a warning.
    bool restoreWindow = false;
    engine::WindowState window;
    // With SDL's software renderer, frames are redrawn only where they changed;
    // false (or SNACK_WHOLE_FRAMES=1) draws every changed frame whole.
    bool partialRedraw = true;
};

class SdlPlatform : public engine::Platform {
public:
    // Null, with `error` telling why, when SDL gives no window or renderer.
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformConfig& config, std::string* error = nullptr);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void PollEvents(std::vector<engine::InputEvent>& out) override;
    void Present(const engine::DrawList& list) override;
    void WaitForEvents(double seconds) override;
    bool SaveScreenshot(const std::string& path) override;
    engine::Mixer& mixer() override;
    int width() const override { return width_; }
    int height() const override { return height_; }

    // Opens a web address in the system's browser; false when it can't.
    static bool OpenURL(const std::string& url);

    bool headless() const { return config_.headless; }
    bool vsync() const { return vsync_; }
    bool audioOpen() const { return sdlMixer_.isOpen(); }
    const std::string& videoDriver() const { return videoDriver_; }  // empty when headless: no video
    const std::string& rendererName() const { return rendererName_; }   // empty when nothing is drawn
    SdlTextures& textures() { return *textures_; }
    std::size_t layersMade() const { return layersMade_; }  // for tests
    SDL_Window* window() const { return window_; }  // null when drawing into a picture of our own
    // The window's size and place when not filling the screen, and whether it does now.
    engine::WindowState WindowPlacement() const;
    // F11: fills the screen or goes back to the window.
    void ToggleFullscreen();

    // Reads the last presented frame as RGB bytes, rows top-down.
    bool ReadFrame(std::vector<std::uint8_t>& rgb, int& w, int& h);
    // Reads what the screen holds now, as it is (no drawing): after partial
    // redraws, the pixels they left. For tests.
    bool ReadShown(std::vector<std::uint8_t>& rgb, int& w, int& h);
    // Whether frames are redrawn only where they changed (SDL's software
    // renderer, which draws onto a picture that keeps what it showed), and
    // the pixels the last presented frame redrew (the whole output for a
    // whole frame). For tests and benchmarks.
    bool partialRedraw() const { return partial_; }
    std::uint64_t pixelsRedrawn() const { return pixelsRedrawn_; }
    std::size_t wholeFrames() const { return wholeFrames_; }
    std::uint32_t windowFormat() const { return windowFormat_; }  // SDL's number for it
    // Turns one SDL event into the game's events, as PollEvents does. For
    // tests, which feed made-up events.
    void HandleEvent(const SDL_Event& event, std::vector<engine::InputEvent>& out);

private:
    explicit SdlPlatform(const SdlPlatformConfig& config);
    bool Init(std::string& error);
    // `showing`: a frame for the screen, which keeps the layer up to date; else
    // (a screenshot) the layer is used only as it stands.
    void Draw(const engine::DrawList& list, bool showing = true);
    // With a `region`, only the commands that touch it, clipped to it, and the
    // background only there.
    void DrawRange(const engine::DrawList& list, std::uint32_t from, std::uint32_t to, bool clear,
                   const SDL_Rect* region = nullptr);
    struct CommandBound;
    void MeasureCommands(const engine::DrawList& list, int outW, int outH, std::vector<CommandBound>& out);
    // Redraws where `list` differs from what the output shows; false when it
    // drew the whole frame.
    bool DrawChanged(const engine::DrawList& list, int outW, int outH);
    void AddDirty(SDL_Rect r);
    bool Exact(CommandBound& bound, const engine::DrawCommand& cmd);
    void PrefetchPictures(const engine::DrawList& list, int outW, int outH);
    void CheckWindowFormat();
    void MakeLayer(const engine::DrawList& list, std::uint32_t count, int w, int h);
    void DropLayer();
    void UpdateSize();
    engine::Vec2 ToScreen(float windowX, float windowY) const;
    engine::Vec2 FingerToScreen(float x, float y) const;
    void UpdatePause(std::vector<engine::InputEvent>& out);
    void SetMinimised(bool minimised, std::vector<engine::InputEvent>& out);

    SdlPlatformConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless fallback target when the driver gives no window surface
    std::unique_ptr<SdlTextures> textures_;
    SdlMixer sdlMixer_;
    SilentMixer silent_;
    std::string videoDriver_;
    std::string rendererName_;
    bool vsync_ = false;
    bool softwareRaster_ = false;  // SDL's software renderer, which needs big triangles split
    bool sdlStarted_ = false;
    bool audioStarted_ = false;
    int width_ = 0, height_ = 0;

    // Application state; the game hears of a change, once.
    bool focused_ = true;
    bool minimised_ = false;
    bool background_ = false;
    bool reportedPause_ = false;
    bool quit_ = false;

    // The one pointer: the first finger down owns it until it lifts.
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;

    engine::DrawList last_;            // what Present drew, for the screenshot
    bool presented_ = false;
    struct Scratch;            // per-frame vertex buffer, keeps its capacity
    std::unique_ptr<Scratch> scratch_;
    bool redraw_ = false;

    // The layer of pictures at the back that stay put (see Draw).
    static constexpr std::uint32_t kLayerMinCommands = 1;
    static constexpr std::uint32_t kLayerGrowth = 2;
    static constexpr int kLayerSettleFrames = 30;
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    std::uint32_t layerCount_ = 0;   // commands it holds, from the first
    engine::DrawList layerList_;     // the list it was made from
    engine::DrawList previous_;      // the list drawn last
    std::uint32_t lastCommon_ = 0;
    int stableFrames_ = 0;
    std::size_t layersMade_ = 0;  // the window was uncovered or resized: show the last frame again
    bool warnedGeometry_ = false;
    engine::WindowState windowed_;  // the last size and place as a window (not full screen)
    void RememberWindowed();

    // Partial redraws (see DrawChanged).
    bool partial_ = false;
    bool wholeNext_ = true;  // the next frame is drawn whole (first frame, resize, lost picture)
    bool lastWhole_ = true;
    int shownW_ = 0, shownH_ = 0;
    std::vector<CommandBound> bounds_, shownBounds_;
    std::vector<SDL_Rect> dirty_;
    std::uint64_t pixelsRedrawn_ = 0;
    std::size_t wholeFrames_ = 0;
    std::uint32_t windowFormat_ = 0;
    bool warnedUpdate_ = false;
    bool prefetch_ = true;  // the next frame shown draws its pictures ahead, on several threads
};

}  // namespace sdl_backend
