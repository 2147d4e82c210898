// A settled window frame allocates nothing in the SDL backend: neither the
// backend itself (operator new) nor SDL for it (its allocator, counted through
// SDL_SetMemoryFunctions) when the frame is redrawn in parts; drawn whole, the
// backend still allocates nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/game_loop.h"
#include "app/recording.h"
#include "engine/log.h"
#include "platform/null/null_platform.h"
#include "platform/sdl/sdl_mixer.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/run_reset.h"
#include "scenes/scenes.h"
#include "sdl_alloc_counter.h"
#include "sdl_headless.h"
#include "temp_data_dir.h"

// Level 41 at its busiest (the recording played to a plate, a steak and a
// sausage out) shown in a window while a picture in the middle of the list
// moves every frame, as a dragged item does.
TEST(SdlFrameAllocations, ASettledWindowFrameAllocatesNothing) {
    engine::Log::SetEcho(false);
    ScopedDataDir data;
    VideoWithoutDisplay video;
    sdl_alloc_counter::Guard sdlCounter;
    app::Recording rec;
    std::string error;
    ASSERT_TRUE(app::LoadRecording(std::string(SNACK_SOURCE_DIR) + "/tests/data/replay_level41.txt", rec, error)) << error;

    engine::DrawList list;
    scenes::ResetRun();
    {
        engine::World world;
        world.SetScreenSize(rec.width, rec.height);
        scenes::RegisterGameScenes(world);
        ASSERT_TRUE(scenes::StartLevel(world, rec.level));
        engine::NullPlatform input(rec.width, rec.height);
        app::LoopSettings settings;
        settings.fixedStep = true;
        settings.frameLimit = 420;
        settings.drawLastFrameOnly = true;
        app::GameLoop loop(world, input, settings);
        loop.Replay(&rec);
        while (loop.Frame()) {
        }
        engine::BuildDrawList(world, list);
    }
    scenes::ResetRun();
    ASSERT_GT(list.commands.size(), 40u);
    const std::uint32_t moving = static_cast<std::uint32_t>(list.commands.size() / 2);
    const engine::DrawCommand& cmd = list.commands[moving];

    for (bool partial : {true, false}) {
        sdl_backend::SdlPlatformConfig config;
        config.width = rec.width;
        config.height = rec.height;
        config.pictureCache = SNACK_TEST_CACHE_DIR;
        config.partialRedraw = partial;
        auto platform = sdl_backend::SdlPlatform::Create(config, &error);
        if (!platform) GTEST_SKIP() << "no window: " << error;
        std::vector<engine::InputEvent> events;
        auto frame = [&](int i) {
            const float dx = i % 2 == 0 ? 3.0f : -3.0f;
            for (std::uint32_t v = cmd.firstVertex; v < cmd.firstVertex + cmd.vertexCount; ++v) list.vertices[v].position.x += dx;
            events.clear();
            platform->PollEvents(events);
            platform->Present(list);
        };
        // Sounds are decoded in the background from the moment the device opens.
        if (auto* sound = dynamic_cast<sdl_backend::SdlMixer*>(&platform->mixer())) sound->WaitForLoader();
        for (int i = 0; i < 40; ++i) frame(i);  // pictures made, buffers grown
        sdl_alloc_counter::allocations = 0;
        sdl_alloc_counter::counting = true;
        alloc_counter::Start();
        for (int i = 40; i < 100; ++i) frame(i);
        const long game = alloc_counter::Stop();
        sdl_alloc_counter::counting = false;
        EXPECT_EQ(game, 0) << (partial ? "in parts" : "whole");
        // Drawn whole, SDL's software renderer makes a picture of its own for
        // every see-through triangle it draws (and frees it): not ours to keep.
        if (partial) {
            EXPECT_EQ(sdl_alloc_counter::allocations.load(), 0) << "in parts";
        }
        if (partial && platform->partialRedraw()) {
            EXPECT_LT(platform->pixelsRedrawn(), static_cast<std::uint64_t>(platform->width()) * platform->height() / 4);
        }
    }
}
