// What the screenshot tests of whole screens share: a headless SDL backend and
// a world of the screen's size, frames drawn and read back, and each shot kept
// (also in the folder SNACK_KEEP_SHOTS names, for a look).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/scenes.h"
#include "sdl_headless.h"
#include "temp_data_dir.h"

struct ShotScreen {
    ScopedDataDir data;
    std::unique_ptr<sdl_backend::SdlPlatform> platform;
    engine::World world;
    engine::DrawList list;
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;

    ShotScreen(int width, int height) {
        engine::Log::SetEcho(false);
        std::string why;
        platform = HeadlessSdl(width, height, why);
        EXPECT_TRUE(platform) << why;
        world.SetScreenSize(width, height);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.Step(1.0f / 60);
    }
    // Draws a frame, reads it back into `rgb` and keeps it as `name`.png.
    bool Draw(const std::string& name) {
        world.Step(1.0f / 60);
        engine::BuildDrawList(world, list);
        platform->Present(list);
        if (!platform->ReadFrame(rgb, w, h)) return false;
        if (const char* keep = std::getenv("SNACK_KEEP_SHOTS"))
            platform->SaveScreenshot((std::filesystem::path(keep) / (name + ".png")).string());
        return platform->SaveScreenshot(data.File(name + ".png"));
    }
    // Starts `level` with no customers (the screens are the subject), past its start card.
    void StartQuietLevel(int level) {
        scenes::RegisterGameScenes(world);
        scenes::StartLevel(world, level);
        world.Step(1.0f / 60);
        world.FindWithTag("GeneratePeople")->GetComponent<GeneratePeople>()->OnStop();
        Seconds(3.3f);
    }
};
