// A day in a real window (the virtual display, or SDL's dummy video without
// one), redrawn only where its frames change: at every check what the window
// shows is, to the pixel, the same frame drawn whole.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/recording.h"
#include "engine/log.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/run_reset.h"
#include "scenes/scenes.h"
#include "sdl_headless.h"
#include "temp_data_dir.h"

namespace {

bool SavePng(const std::vector<std::uint8_t>& rgb, int w, int h, const std::string& path) {
    std::vector<std::uint8_t> copy = rgb;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

// Level 41 along its recording: customers walk in and bob, clouds drift, the
// clock turns, items are tapped out and dragged across the counter.
TEST(SdlPartialRedraw, AWindowDayRedrawnInPartsShowsEveryFrameAsIfDrawnWhole) {
    engine::Log::SetEcho(false);
    ScopedDataDir data;
    VideoWithoutDisplay video;
    app::Recording rec;
    std::string error;
    ASSERT_TRUE(app::LoadRecording(std::string(SNACK_SOURCE_DIR) + "/tests/data/replay_level41.txt", rec, error)) << error;
    sdl_backend::SdlPlatformConfig config;
    config.width = rec.width;
    config.height = rec.height;
    config.pictureCache = SNACK_TEST_CACHE_DIR;
    auto platform = sdl_backend::SdlPlatform::Create(config, &error);
    if (!platform) GTEST_SKIP() << "no window: " << error;
    if (!platform->partialRedraw()) GTEST_SKIP() << "the renderer (" << platform->rendererName() << ") draws frames whole";

    scenes::ResetRun();
    {
        engine::World world;
        world.SetScreenSize(rec.width, rec.height);
        scenes::RegisterGameScenes(world);
        ASSERT_TRUE(scenes::StartLevel(world, rec.level));
        app::LoopSettings settings;
        settings.fixedStep = true;
        settings.frameLimit = 560;
        app::GameLoop loop(world, *platform, settings);
        loop.Replay(&rec);

        const std::uint64_t screen = static_cast<std::uint64_t>(platform->width()) * platform->height();
        std::uint64_t redrawn = 0;
        int presented = 0, checks = 0;
        std::size_t wholeBefore = platform->wholeFrames();
        std::vector<std::uint8_t> shown, whole;
        std::vector<engine::InputEvent> events;
        for (int frame = 1; loop.Frame(); ++frame) {
            if (platform->wholeFrames() == wholeBefore) {
                redrawn += platform->pixelsRedrawn();
                ++presented;
            }
            if (frame % 35 != 0) continue;
            int w = 0, h = 0;
            ASSERT_TRUE(platform->ReadShown(shown, w, h));
            // The window lost its picture: the last frame is drawn whole.
            SDL_Event exposed{};
            exposed.type = SDL_WINDOWEVENT;
            exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
            events.clear();
            platform->HandleEvent(exposed, events);
            const std::size_t wholes = platform->wholeFrames();
            platform->PollEvents(events);
            ASSERT_EQ(platform->wholeFrames(), wholes + 1) << "frame " << frame;
            ASSERT_TRUE(platform->ReadShown(whole, w, h));
            ++checks;
            if (shown != whole) {
                const std::string out = ::testing::TempDir() + "partial_frame_" + std::to_string(frame);
                SavePng(shown, w, h, out + "_partly.png");
                SavePng(whole, w, h, out + "_whole.png");
                ADD_FAILURE() << "frame " << frame << " differs from the whole frame; see " << out << "_*.png";
            }
            wholeBefore = platform->wholeFrames();
        }
        EXPECT_EQ(checks, 16);
        // Most frames redraw a small part of the window.
        ASSERT_GT(presented, 100);
        EXPECT_LT(redrawn / static_cast<std::uint64_t>(presented), screen / 4);
    }
    scenes::ResetRun();
}
