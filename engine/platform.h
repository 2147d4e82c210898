// What the game loop needs of a backend: input in, pictures and sound out.
// platform/sdl is the real one, platform/null the headless one for tests.
#pragma once
#include <string>

#include "engine/audio.h"
#include "engine/render.h"

namespace engine {

class World;

class Platform {
public:
    virtual ~Platform() = default;
    // Feeds the frame's window and pointer events into the world (pointer
    // events, screen size, application pause/resume/quit). Returns false once
    // the window has been closed.
    virtual bool PollEvents(World& world) = 0;
    // Draws the frame's list and shows it.
    virtual void Present(const DrawList& list) = 0;
    // Writes the last presented frame as a PNG; false (and a logged reason) on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual Mixer& mixer() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace engine
