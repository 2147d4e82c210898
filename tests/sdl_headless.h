// What the SDL backend tests start from: a headless backend of a given size,
// a camera that shows one world unit per pixel over black, and SDL's dummy
// video where there is no display.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render.h"
#include "engine/world.h"
#include "platform/sdl/sdl_platform.h"

// A headless SDL backend `width` x `height`; empty, with `why` filled, when SDL cannot start.
inline std::unique_ptr<sdl_backend::SdlPlatform> HeadlessSdl(int width, int height, std::string& why) {
    sdl_backend::SdlPlatformConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    return sdl_backend::SdlPlatform::Create(config, &why);
}

// The world's only camera at z -100, one unit per pixel: the screen's centre is world (0, 0).
inline engine::Camera* PixelCamera(engine::World& world, int width, int height) {
    world.SetScreenSize(width, height);
    engine::GameObject* cam = world.CreateObject("Camera");
    cam->localPosition = {0, 0, -100};
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = static_cast<float>(height) / 2.0f;
    camera->background = {0, 0, 0, 1};
    return camera;
}

// SDL's dummy video when there is no display; put back as it was afterwards.
struct VideoWithoutDisplay {
    bool set = false;
    VideoWithoutDisplay() {
        const char* d = std::getenv("DISPLAY");
        if ((!d || !*d) && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            set = true;
        }
    }
    ~VideoWithoutDisplay() {
        if (set) unsetenv("SDL_VIDEODRIVER");
    }
};
