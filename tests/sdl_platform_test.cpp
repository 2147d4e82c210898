// The SDL backend, headless: what it draws (read back from the frame), the
// screenshot file, and how window, mouse and touch events reach the world.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "sdl_headless.h"
#include "app/game_loop.h"
#include "engine/storage.h"
#include "scenes/run_reset.h"
#include "scenes/scenes.h"

using engine::InputEvent;
using engine::KeyCode;
using engine::PointerEvent;

namespace {

// Frame size shared by these tests. With the fixture's camera one world unit is one pixel and
// world (0, 0) is the middle of the frame, so world (x, y) lands on At(160 + x, 90 + y). The
// expected positions below rest on this.
constexpr int kW = 320, kH = 180;

// The channels are ints rather than bytes, so the printer below writes them as numbers and not as
// characters. The defaulted comparison is what EXPECT_EQ uses, and it is exact, with no tolerance
// for rounding.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// GoogleTest finds this operator by argument lookup and prints colours with it when an expectation
// fails.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// GoogleTest builds a new fixture for each test, so backend, world and pixels start fresh. A test
// fills the world with Quad, calls Draw to show it and copy the frame into rgb, then reads pixels
// with At. Event tests skip the drawing and pass SDL events straight to HandleEvent.
struct SdlFixture : ::testing::Test {
    std::unique_ptr<sdl_backend::SdlPlatform> platform;
    engine::World world;
    engine::DrawList list;
    std::vector<std::uint8_t> rgb;
    int fw = 0, fh = 0;

    // The log is static and outlives a test, so it is cleared before a test looks for warnings in
    // it. The camera is set up last, after the platform is known to exist; a failed assertion here
    // keeps the test body from running at all.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        std::string why;
        platform = HeadlessSdl(kW, kH, why);
        ASSERT_TRUE(platform) << why;
        PixelCamera(world, kW, kH);
    }

    // Makes a rectangle centred on pos, its corners going round from the bottom left and its two
    // triangles sharing the diagonal from corner 0 to corner 2. Texture v grows upwards along with
    // y, so a picture stands upright. A smaller z is nearer. The returned object can be moved
    // between draws.
    engine::GameObject* Quad(const std::string& name, engine::Vec3 pos, float w, float h, engine::MaterialRef mat) {
        engine::GameObject* o = world.CreateObject(name);
        o->localPosition = pos;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        o->AddComponent<engine::MeshFilter>()->mesh = mesh;
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(mat));
        return o;
    }

    // One full frame: the world steps first, so that changes made by the test are in the draw
    // list. The list stays in the fixture afterwards, which lets a test present the same frame to
    // another backend. The size checks matter because At computes its index from kW and kH, not
    // from fw and fh.
    void Draw() {
        world.Step(1.0f / 60);
        engine::BuildDrawList(world, list);
        platform->Present(list);
        ASSERT_TRUE(platform->ReadFrame(rgb, fw, fh));
        ASSERT_EQ(fw, kW);
        ASSERT_EQ(fh, kH);
    }

    // Pixel at screen x, y with y counted up from the bottom, as the game does.
    Rgb At(int x, int yUp) const {
        // The frame is stored from the top row down, three bytes a pixel without padding. At(160,
        // 135) reads row 180 - 1 - 135 = 44, which starts at byte (44 * 320 + 160) * 3 = 42720. It
        // needs a Draw before it, x in 0..319 and yUp in 0..179.
        int row = kH - 1 - yUp;
        std::size_t i = (static_cast<std::size_t>(row) * kW + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    // The event is zeroed first, so fields a test does not set have a known value. SDL keeps the
    // window event's id in a single byte, hence the cast.
    SDL_Event WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    }
};

}  // namespace

// The red quad has nothing at its mirror position, so a frame drawn upside down would fail twice:
// black at (160, 135) and red at (160, 45).
TEST_F(SdlFixture, QuadsLandWhereTheCameraPutsThemWithUpBeingUpAndNearerDrawnLast) {
    Quad("red", {0, 45, 0}, 40, 40, engine::MakeMaterial("red", nullptr, {1, 0, 0, 1}));
    Quad("blue", {-100, -45, 0}, 40, 40, engine::MakeMaterial("blue", nullptr, {0, 0, 1, 1}));
    // Green is nearer (smaller z) than the yellow under it, so it covers it.
    Quad("green", {100, -45, 1}, 20, 20, engine::MakeMaterial("green", nullptr, {0, 1, 0, 1}));
    // Created after the green one and yet expected under it: depth decides what covers what, not
    // the order of creation.
    Quad("yellow", {100, -45, 2}, 40, 40, engine::MakeMaterial("yellow", nullptr, {1, 1, 0, 1}));
    Draw();
    EXPECT_EQ(At(160, 135), (Rgb{255, 0, 0}));  // world (0, 45) is the upper half
    EXPECT_EQ(At(60, 45), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(260, 45), (Rgb{0, 255, 0}));
    // Yellow reaches from x 240 to 280 and green from 250 to 270, so at 275 the yellow shows
    // beside the green.
    EXPECT_EQ(At(260 + 15, 45), (Rgb{255, 255, 0}));
    EXPECT_EQ(At(5, 5), (Rgb{0, 0, 0}));        // the camera's background
    EXPECT_EQ(At(160, 45), (Rgb{0, 0, 0}));
}

// The picture is white on its left half and green on its right, which shows both a swapped side
// and a wrong tint.
TEST_F(SdlFixture, SvgPicturesAreRasterisedAndTintedByTheMaterialColour) {
    auto dir = std::filesystem::temp_directory_path() / "snack_sdl_assets";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "half.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                       "<rect x=\"0\" y=\"0\" width=\"5\" height=\"10\" fill=\"#ffffff\"/>"
                                       "<rect x=\"5\" y=\"0\" width=\"5\" height=\"10\" fill=\"#00ff00\"/></svg>";
    // The asset root is static and shared by the whole process, so it is remembered here and put
    // back below for the tests that follow.
    std::string oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(dir.string());
    const engine::Texture* tex = engine::Assets::SvgTexture("half.svg");
    ASSERT_EQ(tex->width, 10);
    Quad("plain", {-80, 0, 0}, 80, 80, engine::MakeMaterial("plain", tex));
    Quad("tinted", {80, 0, 0}, 80, 80, engine::MakeMaterial("tinted", tex, {1, 0, 0, 1}));
    std::ofstream(dir / "far.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";
    // World x 5000 lies thousands of pixels beyond the right edge at 160, so this picture must not
    // add to the rasterisation count checked below.
    Quad("parked far away", {5000, 0, 0}, 80, 80, engine::MakeMaterial("far", engine::Assets::SvgTexture("far.svg")));
    Draw();
    // Put back only after Draw, because pictures are rasterised when they are drawn and not when
    // their texture is asked for.
    engine::Assets::SetRoot(oldRoot);
    // The plain quad is centred on pixel 80 and spans 40 to 120, so its halves meet at 80 and the
    // samples at 60 and 100 sit well inside each colour.
    EXPECT_EQ(At(80 - 20, 90), (Rgb{255, 255, 255}));  // left half of the picture on the left
    EXPECT_EQ(At(80 + 20, 90), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(240 - 20, 90), (Rgb{255, 0, 0}));      // white tinted red
    // Tinting multiplies channel by channel: (0, 255, 0) times (1, 0, 0) leaves nothing, hence
    // black.
    EXPECT_EQ(At(240 + 20, 90), (Rgb{0, 0, 0}));        // green tinted red
    // Drawn 8 times its size, it was rasterised for that size (once); the
    // picture off the screen was not made at all.
    EXPECT_EQ(platform->textures().rasterisations(), 1u);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "half.svg"));
    std::filesystem::remove_all(dir);
}

TEST_F(SdlFixture, GlyphsAreMeasuredAndDrawnFromTheFont) {
    int wi = 0, ww = 0, h = 0;
    // Both glyphs are measured at the same size, so h must come out as 40 each time while the
    // widths differ.
    ASSERT_TRUE(platform->textures().MeasureGlyph("", U'i', 40, wi, h));
    ASSERT_TRUE(platform->textures().MeasureGlyph("", U'W', 40, ww, h));
    EXPECT_EQ(h, 40);
    EXPECT_LT(wi, ww);  // real advances, not one width for all
    const engine::Texture* glyph = engine::Assets::GlyphTexture("", U'W', 40);
    EXPECT_EQ(glyph->width, ww);  // the engine asks the backend's measurer
    Quad("W", {0, 0, 0}, static_cast<float>(glyph->width), static_cast<float>(glyph->height),
         engine::MakeMaterial("W", glyph));
    Draw();
    // Counts the bright pixels in a 40 by 40 box round the middle of the frame. The bar of 50 out
    // of 1600 is low on purpose: the glyph must be there, but its exact shape and smoothing are
    // left to the font.
    int lit = 0;
    for (int x = 140; x < 180; ++x)
        for (int y = 70; y < 110; ++y) lit += At(x, y).r > 128;
    EXPECT_GT(lit, 50);
}

TEST_F(SdlFixture, TheScreenshotIsAPngOfTheLastFrame) {
    Quad("red", {0, 0, 0}, 40, 40, engine::MakeMaterial("red", nullptr, {1, 0, 0, 1}));
    Draw();
    auto path = std::filesystem::temp_directory_path() / "snack_sdl_shot.png";
    ASSERT_TRUE(platform->SaveScreenshot(path.string()));
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_TRUE(s) << IMG_GetError();
    // A PNG may load in one of several pixel formats. After this conversion the bytes of a pixel
    // lie in memory as red, green, blue, alpha on any machine, which is what px relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, kW);
    EXPECT_EQ(rgba->h, kH);
    // Unlike At, this counts rows from the top, and it steps by the surface's pitch because SDL
    // may pad a row beyond its width.
    auto px = [&](int x, int row) {
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(160, 90), (Rgb{255, 0, 0}));
    EXPECT_EQ(px(10, 10), (Rgb{0, 0, 0}));
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);

    // A file that cannot be written gives false and a warning that names the path, rather than
    // ending the program.
    EXPECT_FALSE(platform->SaveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "/nonexistent-folder/shot.png"));
}

// SDL counts y down from the top and the game counts it up from the bottom, so a click at y 20
// becomes 180 - 20 = 160. This is a position and not a pixel row: y 0 turns into 180, where At
// would use 179.
TEST_F(SdlFixture, MouseAndTouchFeedTheOnePointerWithTheOriginBottomLeft) {
    std::vector<InputEvent> got;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    platform->HandleEvent(e, got);
    e.type = SDL_MOUSEBUTTONUP;
    platform->HandleEvent(e, got);
    e.button.button = SDL_BUTTON_RIGHT;  // other buttons are not the pointer
    platform->HandleEvent(e, got);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: the touch itself counts
    platform->HandleEvent(e, got);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 300;
    m.motion.y = 0;
    platform->HandleEvent(m, got);
    // Five events went in and three come out: the right button and the mouse copy of a touch leave
    // no trace, not even an empty event.
    EXPECT_EQ(got, (std::vector<InputEvent>{InputEvent::MakePointer(PointerEvent::Kind::Down, {10, kH - 20}),
                                            InputEvent::MakePointer(PointerEvent::Kind::Up, {10, kH - 20}),
                                            InputEvent::MakePointer(PointerEvent::Kind::Move, {300, kH})}));

    got.clear();
    SDL_Event f{};
    // SDL gives finger positions as fractions of the window, with y from the top. So (0.5, 0.25)
    // is x 320 * 0.5 = 160 and y 180 * 0.75 = 135 in the game's terms.
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    platform->HandleEvent(f, got);
    f.tfinger.fingerId = 8;  // a second finger does not take the pointer
    platform->HandleEvent(f, got);
    // Finger 8 moves while finger 7 still holds the pointer, so this motion must be dropped just
    // as its press was.
    f.type = SDL_FINGERMOTION;
    platform->HandleEvent(f, got);
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.75f;
    platform->HandleEvent(f, got);
    f.type = SDL_FINGERUP;
    platform->HandleEvent(f, got);
    // The fractions used here are exact in binary, so the positions can be compared for equality.
    EXPECT_EQ(got, (std::vector<InputEvent>{InputEvent::MakePointer(PointerEvent::Kind::Down, {kW * 0.5f, kH * 0.75f}),
                                            InputEvent::MakePointer(PointerEvent::Kind::Move, {kW * 0.75f, kH * 0.75f}),
                                            InputEvent::MakePointer(PointerEvent::Kind::Up, {kW * 0.75f, kH * 0.75f})}));
}

// Lost focus and being minimised are separate reasons for one pause. The pause is sent when the
// first reason arrives and lifted when the last one is gone, so the game never hears the same
// state twice in a row.
TEST_F(SdlFixture, FocusMinimiseAndBackgroundPauseOncePerChange) {
    std::vector<InputEvent> got;
    auto pause = [](bool on) { return InputEvent::MakeSwitch(InputEvent::Kind::Pause, on); };
    auto minimise = [](bool on) { return InputEvent::MakeSwitch(InputEvent::Kind::Minimise, on); };
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), got);
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), got);
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), got);  // still minimised
    // The window going down adds a minimise but no second pause, and focus coming back sends
    // nothing while it is still down.
    EXPECT_EQ(got, (std::vector<InputEvent>{pause(true), minimise(true)}));
    platform->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED), got);
    // The order counts: the window is reported as restored before the pause ends.
    EXPECT_EQ(got, (std::vector<InputEvent>{pause(true), minimise(true), minimise(false), pause(false)}));
    got.clear();
    SDL_Event bg{};
    // Going to the background arrives as two SDL events, one before and one after the change.
    // Together they must give one pause, which the return to the foreground ends.
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    platform->HandleEvent(bg, got);
    bg.type = SDL_APP_DIDENTERBACKGROUND;
    platform->HandleEvent(bg, got);
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    platform->HandleEvent(bg, got);
    EXPECT_EQ(got, (std::vector<InputEvent>{pause(true), pause(false)}));
}

TEST_F(SdlFixture, EscapeAndThePhonesBackButtonAreTheBackKeyPressedOnce) {
    // A row pairs an SDL key with what the game should hear. Unknown stands for silence: such a
    // key must yield no event at all, not an event carrying Unknown.
    struct Case {
        SDL_Keycode sym;
        KeyCode key;  // Unknown: the game does not hear it
    };
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Back}, {SDLK_AC_BACK, KeyCode::Back}, {SDLK_RETURN, KeyCode::Enter},
                          {SDLK_SPACE, KeyCode::Space}, {SDLK_a, KeyCode::Unknown}};
    for (const Case& c : cases) {
        std::vector<InputEvent> got;
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = c.sym;
        platform->HandleEvent(k, got);
        k.key.repeat = 1;  // held down: not a new press
        platform->HandleEvent(k, got);
        k.type = SDL_KEYUP;
        // A release is not a repeat, so the flag goes back to 0 before the key is let go.
        k.key.repeat = 0;
        platform->HandleEvent(k, got);
        if (c.key == KeyCode::Unknown)
            EXPECT_TRUE(got.empty()) << c.sym;
        else
            EXPECT_EQ(got, (std::vector<InputEvent>{InputEvent::MakeKey(c.key, true), InputEvent::MakeKey(c.key, false)}))
                << c.sym;
    }
}

TEST_F(SdlFixture, QuitIsHandedOverOnce) {
    std::vector<InputEvent> got;
    // Polling a new backend must yield nothing, so the single quit at the end can only come from
    // the two events handed in below.
    platform->PollEvents(got);
    EXPECT_TRUE(got.empty());
    SDL_Event q{};
    q.type = SDL_QUIT;
    platform->HandleEvent(q, got);
    // The system ending the app counts as the same quit as a closed window, so a second one after
    // the first adds nothing.
    q.type = SDL_APP_TERMINATING;
    platform->HandleEvent(q, got);
    EXPECT_EQ(got, (std::vector<InputEvent>{InputEvent::MakeQuit()}));
}

TEST_F(SdlFixture, AHeadlessRunHasNoVideoNoVsyncAndASilentMixer) {
    EXPECT_FALSE(platform->vsync());
    EXPECT_FALSE(platform->audioOpen());
    // It draws in software into memory: no video driver, so no GL is loaded.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(platform->videoDriver(), "");
    EXPECT_EQ(platform->rendererName(), "software");
    engine::AudioClip clip{"beep", "sounds/none.wav", 0.1f};
    // Play answers 0 when no sound starts. The rest of the game can go on calling it in a run
    // without audio.
    EXPECT_EQ(platform->mixer().Play(clip, false, 1), 0);
}

// Turned pictures go through the triangle rasteriser; a big one used to
// overflow it (a crash in SDL 2.26's software renderer), and one sticking out
// of the screen must be cut to it.
TEST(SdlPlatformLarge, ATurnedPictureLargerThanTheScreenDrawsWhole) {
    engine::Log::SetEcho(false);
    // Width and height are left at the config's defaults, and the world is set to 1280 by 720 to
    // go with them.
    sdl_backend::SdlPlatformConfig config;
    config.headless = true;
    std::string why;
    auto platform = sdl_backend::SdlPlatform::Create(config, &why);
    ASSERT_TRUE(platform) << why;
    engine::World world;
    world.SetScreenSize(1280, 720);
    auto* cam = world.CreateObject("Camera");
    cam->localPosition = {0, 0, -100};
    // Half the screen's height, which makes one world unit one pixel.
    cam->AddComponent<engine::Camera>()->orthographicSize = 360;
    cam->GetComponent<engine::Camera>()->background = {0, 0, 0, 1};

    auto dir = std::filesystem::temp_directory_path() / "snack_sdl_large";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "big.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1600\" height=\"900\">"
                                      "<rect width=\"1600\" height=\"900\" fill=\"#ff8000\"/></svg>";
    std::string oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(dir.string());
    engine::GameObject* o = world.CreateObject("big");
    // At 3 degrees the picture still covers the whole screen. Seen along the picture's own axes, a
    // screen corner is about 640 * 0.9986 + 360 * 0.0523 = 658 from the middle, within 800, and
    // about 360 * 0.9986 + 640 * 0.0523 = 393, within 450. So a sample of the background means a
    // gap.
    o->localRotation = engine::Quat::Euler(0, 0, 3);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{-800, -450, 0}, {-800, 450, 0}, {800, 450, 0}, {800, -450, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    o->AddComponent<engine::MeshFilter>()->mesh = mesh;
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::MakeMaterial("big", engine::Assets::SvgTexture("big.svg")));
    world.Step(1.0f / 60);
    engine::DrawList list;
    engine::BuildDrawList(world, list);
    platform->Present(list);
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(platform->ReadFrame(rgb, w, h));
    engine::Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
    int off = 0;
    // Every seventh pixel in both directions, 183 by 103 samples, is dense enough to find a
    // missing triangle or strip without looking at all 921600 pixels.
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) {
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            // The fill's green is 0x80, or 128. Sampling a turned picture may round it, so 121 to
            // 135 passes, while red and blue sit at the ends of their range and must be exact.
            bool ok = rgb[i] == 255 && rgb[i + 1] > 120 && rgb[i + 1] < 136 && rgb[i + 2] == 0;
            if (!ok) ADD_FAILURE() << x << "," << y << ": " << int(rgb[i]) << " " << int(rgb[i + 1]) << " " << int(rgb[i + 2]);
            off += !ok;
        }
    EXPECT_EQ(off, 0) << "pixels not covered by the picture";
}

TEST(SdlWindow, AResizedWindowSaysSoAndDrawsTheFrameAtItsSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    engine::Log::SetEcho(false);
    sdl_backend::SdlPlatformConfig config;
    config.width = kW;
    config.height = kH;
    std::string why;
    auto platform = sdl_backend::SdlPlatform::Create(config, &why);
    ASSERT_TRUE(platform) << why;
    engine::World world;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    engine::DrawList list;
    std::vector<std::uint8_t> rgb;
    int fw = 0, fh = 0;
    SDL_SetWindowSize(platform->window(), 400, 300);
    const InputEvent resized = InputEvent::MakeResize(400, 300);
    std::vector<InputEvent> got;
    // The events pile up in got over the tries, so the resize is found even when others come
    // before or after it. A hundred tries of 10 ms give it at least a second before the test goes
    // on and fails.
    for (int tries = 0; tries < 100 && std::find(got.begin(), got.end(), resized) == got.end(); ++tries) {
        SDL_Delay(10);  // the X server answers in its own time
        platform->PollEvents(got);
    }
    EXPECT_NE(std::find(got.begin(), got.end(), resized), got.end());
    EXPECT_EQ(platform->width(), 400);
    // Polling updates the platform's own size but only reports the change to the caller, so the
    // world is told here by hand.
    world.SetScreenSize(400, 300);
    world.Step(1.0f / 60);
    engine::BuildDrawList(world, list);
    platform->Present(list);
    ASSERT_TRUE(platform->ReadFrame(rgb, fw, fh));
    EXPECT_EQ(fw, 400);
    EXPECT_EQ(fh, 300);
}

// A replay keeps the recorded screen size; a window of another shape shows it
// whole, fitted in with bars.
TEST_F(SdlFixture, AScreenOfAnotherShapeIsFittedInWithBars) {
    // Blue, so that the scene's background can be told from the black bars.
    world.FindByName("Camera")->GetComponent<engine::Camera>()->background = {0, 0, 1, 1};
    // A 640 by 180 screen fits into 320 by 180 at half scale and becomes 320 by 90. That leaves a
    // bar of 45 rows above and below, so rows 5 and 175 are bar and row 90 is scene.
    world.SetScreenSize(kW * 2, kH);  // twice as wide as the frame
    Quad("red", {300, 0, 0}, 40, 40, engine::MakeMaterial("red", nullptr, {1, 0, 0, 1}));
    Draw();
    EXPECT_EQ(At(160, 5), (Rgb{0, 0, 0}));           // bar below
    EXPECT_EQ(At(160, kH - 5), (Rgb{0, 0, 0}));      // bar above
    EXPECT_EQ(At(40, 90), (Rgb{0, 0, 255}));         // the scene's background
    EXPECT_EQ(At(160 + 150, 90), (Rgb{255, 0, 0}));  // world x 300 at half scale
}

// A window asked to draw in software (as on a machine without a GPU) uses
// SDL's own renderer and paces its frames itself.
TEST(SdlWindow, AWindowWithoutAGpuDrawsWithSdlsSoftwareRenderer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    engine::Log::SetEcho(false);
    // Read while the backend is created, so it is set just before that and removed right after,
    // ahead of the assertion. A failure here then cannot leave later tests in this process drawing
    // in software.
    setenv("SNACK_RENDERER", "software", 1);
    sdl_backend::SdlPlatformConfig config;
    config.width = kW;
    config.height = kH;
    std::string why;
    auto platform = sdl_backend::SdlPlatform::Create(config, &why);
    unsetenv("SNACK_RENDERER");
    ASSERT_TRUE(platform) << why;
    EXPECT_EQ(platform->rendererName(), "software");
    EXPECT_FALSE(platform->vsync());
    // With this hint at 0, SDL does not put the window's surface on the screen through an
    // accelerated renderer, which would bring the GPU back in.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
}

// A picture drawn once is kept on disk: the next run (a new backend with the
// same cache folder) draws the same pixels without rasterising it.
TEST(SdlPictureCache, TheNextRunTakesThePictureFromTheCache) {
    engine::Log::SetEcho(false);
    // The process id keeps test programs running at the same time out of each other's folders.
    auto root = std::filesystem::temp_directory_path() / ("snack_sdl_cache_" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id could already hold the picture, and the
    // first run would then find it in the cache.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets");
    std::ofstream(root / "assets" / "half.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                                  "<rect width=\"5\" height=\"10\" fill=\"#ffffff\"/>"
                                                  "<rect x=\"5\" width=\"5\" height=\"10\" fill=\"#00ff00\"/></svg>";
    std::string oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot((root / "assets").string());
    const engine::Texture* tex = engine::Assets::SvgTexture("half.svg");
    std::vector<std::uint8_t> frames[2];
    std::size_t rasterised[2] = {}, hits[2] = {};
    // Each round builds its own backend and world, and both are gone before the next round starts.
    // The texture handle and the cache folder are all that the second run shares with the first.
    for (int run = 0; run < 2; ++run) {
        sdl_backend::SdlPlatformConfig config;
        config.headless = true;
        config.width = kW;
        config.height = kH;
        config.pictureCache = (root / "cache").string();
        auto platform = sdl_backend::SdlPlatform::Create(config);
        ASSERT_TRUE(platform);
        engine::World world;
        world.SetScreenSize(kW, kH);
        auto* cam = world.CreateObject("Camera");
        cam->localPosition = {0, 0, -100};
        cam->AddComponent<engine::Camera>()->orthographicSize = kH / 2.0f;
        engine::GameObject* o = world.CreateObject("picture");
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{-40, -40, 0}, {-40, 40, 0}, {40, 40, 0}, {40, -40, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        o->AddComponent<engine::MeshFilter>()->mesh = mesh;
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("m", tex));
        world.Step(1.0f / 60);
        engine::DrawList list;
        engine::BuildDrawList(world, list);
        platform->Present(list);
        int w = 0, h = 0;
        ASSERT_TRUE(platform->ReadFrame(frames[run], w, h));
        // The counters start at zero in each backend and go away with it, so they are copied out
        // before the round ends.
        rasterised[run] = platform->textures().rasterisations();
        hits[run] = platform->textures().pictureCache().hits();
    }
    engine::Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
    EXPECT_EQ(rasterised[0], 1u);
    EXPECT_EQ(hits[0], 0u);
    EXPECT_EQ(rasterised[1], 0u);
    EXPECT_EQ(hits[1], 1u);
    // Equal counters alone would not notice a picture stored with wrong colours or alpha;
    // comparing the frames does.
    EXPECT_EQ(frames[0], frames[1]);
}

// The pictures at the back that stay put are drawn once into a layer; the
// frames drawn with it look exactly like frames drawn whole, a change in the
// layer makes it again, and one in front of it does not.
TEST_F(SdlFixture, TheStillBackIsALayerAndFramesLookTheSameWithIt) {
    // The layer is the whole-frame way (an accelerated renderer's).
    platform.reset();
    // Replaces the fixture's backend, so that Draw and At work on this one from here on.
    platform = sdl_backend::SdlPlatform::Create([] {
        sdl_backend::SdlPlatformConfig c;
        c.headless = true;
        c.width = kW;
        c.height = kH;
        c.partialRedraw = false;
        return c;
    }());
    ASSERT_TRUE(platform);
    // The three quads lie one behind another at z 50, 40 and 10. The middle one is half
    // transparent, so a layer that blends it twice or in the wrong order gives other colours.
    Quad("back", {0, 0, 50}, 300, 160, engine::MakeMaterial("back", nullptr, {0.2f, 0.4f, 0.6f, 1}));
    engine::GameObject* middle = Quad("middle", {-60, 0, 40}, 60, 60, engine::MakeMaterial("middle", nullptr, {1, 1, 0, 0.5f}));
    engine::GameObject* front = Quad("front", {0, 0, 10}, 20, 20, engine::MakeMaterial("front", nullptr, {1, 0, 0, 1}));
    Draw();
    const std::vector<std::uint8_t> whole = rgb;  // the first frame is drawn whole
    EXPECT_EQ(platform->layersMade(), 0u);
    // Nothing moves in these frames, which lets the back settle into a layer. One layer for all
    // three shows that it is kept and not made again each frame.
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(platform->layersMade(), 1u);
    EXPECT_EQ(rgb, whole);

    struct Step {
        const char* what;
        engine::GameObject* moved;
        // A running total since the backend was created, so a step that repeats the number before
        // it made no new layer.
        std::size_t layers;  // made so far, after a few frames of moving
    };
    const Step steps[] = {
        {"the front moves: the layer is made again without it", front, 2},
        {"the front goes on moving: the layer stays", front, 2},
        {"the middle moves: the layer is made again with the back alone", middle, 3},
    };
    for (const Step& s : steps) {
        // The object moves before each of the three frames, so the step tests steady movement and
        // not one jump followed by rest.
        for (int i = 0; i < 3; ++i) {
            s.moved->localPosition.x += 10;
            Draw();
        }
        EXPECT_EQ(platform->layersMade(), s.layers) << s.what;
        // The same frame from a backend that has no layer yet.
        auto fresh = sdl_backend::SdlPlatform::Create([] {
            sdl_backend::SdlPlatformConfig c;
            c.headless = true;
            c.width = kW;
            c.height = kH;
            return c;
        }());
        ASSERT_TRUE(fresh);
        // The fixture's list still holds the last frame Draw built, so both backends are given
        // exactly the same input. This one has just been made and shows its first frame.
        fresh->Present(list);
        std::vector<std::uint8_t> expected;
        int w = 0, h = 0;
        ASSERT_TRUE(fresh->ReadFrame(expected, w, h));
        EXPECT_EQ(rgb, expected) << s.what;
    }
}

// A small picture stretched far past its size (a dimming veil over the
// screen) is made at eight times its size and scaled up, not as a picture
// many times the screen; it still covers what it covered.
TEST_F(SdlFixture, AStretchedFillIsMadeSmallAndStillCoversItsArea) {
    auto dir = std::filesystem::temp_directory_path() / ("snack_sdl_fill_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "veil.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                                       "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>";
    std::string oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(dir.string());
    const engine::Texture* tex = engine::Assets::SvgTexture("veil.svg");
    // Sixteen pixels stretched to 3000 is 187.5 times the picture's size, far beyond the limit of
    // eight.
    Quad("veil", {0, 0, 0}, 3000, 3000, engine::MakeMaterial("veil", tex));
    Draw();
    int w = 0, h = 0;
    // Asks for the veil at the scale it was drawn with. The texture that comes back measures 16 *
    // 8 = 128 pixels a side instead of 3000.
    SDL_QueryTexture(platform->textures().Get(*tex, 3000.0f / 16), nullptr, nullptr, &w, &h);
    engine::Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(w, 16 * 8);
    EXPECT_EQ(h, 16 * 8);
    // Two opposite corners and the middle: a veil made small but not scaled up again would leave
    // the corners black.
    for (auto [x, y] : {std::pair{0, 0}, {kW / 2, kH / 2}, {kW - 1, kH - 1}}) EXPECT_EQ(At(x, y), (Rgb{255, 0, 0})) << x << "," << y;
}

// Opening the sound decodes every sound of the game in the background; a
// sound played then comes from that work instead of being decoded again.
TEST(SdlSound, EverySoundIsDecodedInTheBackgroundAndPlayedFromThere) {
    engine::Log::SetEcho(false);
    // The dummy driver lets the mixer open on a machine without a sound device.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Counted from the folder itself, so adding or removing a sound does not break the test. Other
    // file types in the folder are left out.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(engine::Assets::Path("sounds")))
        files += e.path().extension() == ".wav";
    {
        sdl_backend::SdlMixer mixer;
        ASSERT_TRUE(mixer.Open());
        // Waits for the background work to finish before anything is played. Without it the first
        // Play could come too early, and the count below would depend on timing.
        EXPECT_EQ(mixer.WaitForLoader(), files);
        engine::AudioClip clip{"coin", "sounds/coin.wav", 0.1f};
        EXPECT_GT(mixer.Play(clip, false, 1), 0);
        EXPECT_GT(mixer.Play(clip, false, 1), 0);
        // Both plays start, but the count rises for the first one only: the finished sound is
        // taken over from the loader once.
        EXPECT_EQ(mixer.playedFromLoader(), 1u);
        engine::AudioClip missing{"none", "sounds/none.wav", 0.1f};
        EXPECT_EQ(mixer.Play(missing, false, 1), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Several days in one process (a balance run, the monkey test) share one
// backend: the second day of the same level makes no picture again.
TEST(SdlDays, ASecondDayOnTheSameBackendMakesNoPictureAgain) {
    engine::Log::SetEcho(false);
    auto data = std::filesystem::temp_directory_path() / ("snack_sdl_days_" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    // Saves go to a folder of this test's own, so a day played here neither reads nor changes the
    // real ones.
    engine::Storage::SetDataDir(data.string());
    sdl_backend::SdlPlatformConfig config;
    config.headless = true;
    auto platform = sdl_backend::SdlPlatform::Create(config);
    ASSERT_TRUE(platform);
    std::size_t made[2] = {};
    // World and loop are made anew for each day while the platform outlives them, and ResetRun
    // clears what the scenes carry from one day to the next. Both days therefore start alike and
    // ask for the same pictures.
    for (int day = 0; day < 2; ++day) {
        scenes::ResetRun();
        engine::World world;
        scenes::RegisterGameScenes(world);
        ASSERT_TRUE(scenes::StartLevel(world, 41));
        app::GameLoop loop(world, *platform, {true, 30});
        loop.Run();
        // The counter runs on through both days, so a second day that makes nothing leaves it
        // where the first day did.
        made[day] = platform->textures().rasterisations();
    }
    scenes::ResetRun();
    engine::Storage::SetDataDir("");
    std::filesystem::remove_all(data);
    // Guards the comparison below, which would also hold if neither day had drawn anything.
    EXPECT_GT(made[0], 10u);
    EXPECT_EQ(made[1], made[0]);
}

// Only the part of a picture far larger than the screen is drawn, and it is
// the right part: a picture of two halves, centred, splits the screen in the
// middle, also when drawn mirrored.
TEST_F(SdlFixture, APictureFarLargerThanTheScreenShowsTheRightPart) {
    auto dir = std::filesystem::temp_directory_path() / ("snack_sdl_huge_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "halves.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                         "<rect width=\"50\" height=\"100\" fill=\"#ffffff\"/>"
                                         "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"#00ff00\"/></svg>";
    std::string oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(dir.string());
    const engine::Texture* tex = engine::Assets::SvgTexture("halves.svg");
    // The picture is shown at 20 times its size, and the screen sees 320 of its 2000 units across:
    // from 840 to 1160, or u from 0.42 to 0.58. The halves meet at u 0.5, the middle of the
    // screen.
    engine::GameObject* o = Quad("huge", {0, 0, 0}, 2000, 2000, engine::MakeMaterial("huge", tex));
    Draw();
    const Rgb white{255, 255, 255}, green{0, 255, 0};
    // Three pixels to either side of the seam, where scaling may mix the two colours.
    EXPECT_EQ(At(kW / 2 - 3, kH / 2), white);
    EXPECT_EQ(At(kW / 2 + 3, kH / 2), green);
    EXPECT_EQ(At(2, 2), white);
    EXPECT_EQ(At(kW - 3, kH - 3), green);
    // Only the u of each corner is swapped and the shape stays as it was. The mesh is changed in
    // place, so the next Draw must pick up the new coordinates, and choosing the visible part must
    // also work with u running backwards.
    o->GetComponent<engine::MeshFilter>()->mesh->uv = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};  // mirrored
    Draw();
    engine::Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(At(kW / 2 - 3, kH / 2), green);
    EXPECT_EQ(At(kW / 2 + 3, kH / 2), white);
}

// Frames redrawn only where they changed look exactly like the same frames
// drawn whole: pictures copied at their size, turned, scaled and see-through
// ones, a clipped one, one that comes into the middle of the list and one that
// goes; a frame that changes most of the screen is drawn whole.
TEST_F(SdlFixture, APartlyRedrawnFrameIsTheWholeFrameToThePixel) {
    ASSERT_TRUE(platform->partialRedraw());
    // Covers the whole frame at the very back, so whatever moves away uncovers sky, and a spot
    // that was not redrawn keeps the old picture visibly.
    Quad("sky", {0, 0, 90}, kW, kH, engine::MakeMaterial("sky", nullptr, {0.5f, 0.7f, 0.9f, 1}));
    const engine::Texture* grill = engine::Assets::SvgTexture("kitchen/grill.svg");
    const engine::Texture* coin = engine::Assets::SvgTexture("kitchen/coin.svg");
    const engine::Texture* cloud = engine::Assets::SvgTexture("locations/cloud.svg");
    const engine::Texture* plate = engine::Assets::SvgTexture("kitchen/plate.svg");
    Quad("grill", {0, -20, 80}, 150, 60, engine::MakeMaterial("grill", grill));
    engine::GameObject* cloudObj = Quad("cloud", {-100, 50, 70}, 75, 32, engine::MakeMaterial("cloud", cloud));
    engine::GameObject* turned = Quad("turned", {60, 30, 60}, 40, 20, engine::MakeMaterial("turned", plate));
    engine::GameObject* scaled = Quad("scaled", {-40, -40, 50}, 37, 41, engine::MakeMaterial("scaled", coin));
    engine::GameObject* veil = Quad("veil", {20, 0, 40}, 50, 50, engine::MakeMaterial("veil", nullptr, {1, 0, 0, 0.4f}));
    engine::GameObject* coinObj = Quad("coin", {100, -50, 30}, 32, 32, engine::MakeMaterial("coin", coin));
    engine::GameObject* window = world.CreateObject("scroll window");
    window->localPosition = {-110, -50, 20};
    // The area is 40 by 30 and the picture in it 32 by 32, so it is cut at top and bottom from the
    // start, and at the right as well once it has scrolled by 9.
    window->AddComponent<engine::ClipArea>()->size = {40, 30};
    engine::GameObject* inside = Quad("inside", {0, 0, 20}, 32, 32, engine::MakeMaterial("inside", coin));
    inside->SetParent(window, false);
    // Back to the middle of its parent: the position Quad gave it was meant for an object without
    // one.
    inside->localPosition = {0, 0, 0};
    // Declared outside the steps because one step creates the object and a later one destroys it.
    engine::GameObject* added = nullptr;

    // A twin backend drawing every frame whole is shown the same frames: it
    // makes the same pictures at the same sizes.
    auto twin = sdl_backend::SdlPlatform::Create([] {
        sdl_backend::SdlPlatformConfig c;
        c.headless = true;
        c.width = kW;
        c.height = kH;
        c.partialRedraw = false;
        return c;
    }());
    ASSERT_TRUE(twin);
    ASSERT_FALSE(twin->partialRedraw());
    struct Step {
        const char* what;
        std::function<void()> change;
        bool partly;  // expected to redraw less than the whole screen
    };
    // The steps build on each other and must run in this order: each starts from the frame the one
    // before left, and the one that removes the added picture needs the one that made it. The
    // lambdas hold references to the locals above.
    const Step steps[] = {
        {"the first frame", [] {}, false},
        {"a picture moves by a pixel", [&] { coinObj->localPosition.x += 1; }, true},
        {"a cloud drifts over the grill", [&] { cloudObj->localPosition.x += 4; }, true},
        {"a picture turns", [&] { turned->localRotation = engine::Quat::Euler(0, 0, 20); }, true},
        {"a picture drawn larger than it was made grows", [&] { scaled->localScale = {1.2f, 1.1f, 1}; }, true},
        {"and a little more, drawn scaled from the same picture", [&] { scaled->localScale = {1.25f, 1.15f, 1}; }, true},
        {"a fill moves over part of the scaled picture", [&] { veil->localPosition = {-30, -30, 40}; }, true},
        {"and over part of the turned one", [&] { veil->localPosition = {45, 30, 40}; }, true},
        {"a see-through fill slides over pictures", [&] { veil->localPosition.x -= 7; }, true},
        {"a clipped picture scrolls inside its area", [&] { inside->localPosition.x += 9; }, true},
        {"a picture comes into the middle of the list",
         [&] { added = Quad("added", {-20, 10, 55}, 32, 32, engine::MakeMaterial("added", coin)); }, true},
        {"a picture reaches past the edge", [&] { coinObj->localPosition = {static_cast<float>(kW) / 2 - 5, 0, 30}; }, true},
        {"a picture goes away", [&] { world.Destroy(added); }, true},
        {"nothing changes", [] {}, true},
        {"a veil of one colour is stretched over a third of the screen",
         [&] { Quad("dim", {-90, 0, 35}, 110, kH, engine::MakeMaterial("dim", engine::Assets::SvgTexture("ui/backdrop.svg"))); }, true},
        {"something moves under part of it", [&] { coinObj->localPosition = {-60, -60, 30}; }, true},
        {"most of the screen changes", [&] { Quad("cover", {0, 0, 5}, kW, kH - 20, engine::MakeMaterial("cover", nullptr, {0, 1, 0, 0.5f})); }, false},
        {"and a little of it again", [&] { veil->localPosition.y += 3; }, true},
    };
    std::vector<std::uint8_t> shown, whole;
    for (const Step& s : steps) {
        s.change();
        // Runs after the change and before the list is built, so a moved, added or destroyed
        // object is settled in the world when the frame is put together.
        world.Step(1.0f / 60);
        engine::BuildDrawList(world, list);
        platform->Present(list);
        int w = 0, h = 0;
        ASSERT_TRUE(platform->ReadShown(shown, w, h)) << s.what;
        // The twin gets every step's list too, not just the last one. Pictures made at an earlier
        // size can be used again later, so both backends need the same history to draw from the
        // same pictures.
        twin->Present(list);
        ASSERT_TRUE(twin->ReadShown(whole, w, h)) << s.what;
        // Compared inside EXPECT_TRUE, so a mismatch prints the step's name and not two lists of
        // 172800 bytes.
        EXPECT_TRUE(shown == whole) << s.what;
        // 57600 pixels, so a partial step must stay under 28800. The dimming fill takes 110 * 180
        // = 19800 and passes as a part. The cover takes 320 * 160 = 51200, and such a frame must
        // count as all 57600, since it is drawn whole.
        const std::uint64_t all = static_cast<std::uint64_t>(kW) * kH;
        if (s.partly) EXPECT_LT(platform->pixelsRedrawn(), all / 2) << s.what;
        else EXPECT_EQ(platform->pixelsRedrawn(), all) << s.what;
    }
}
