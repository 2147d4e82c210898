// What the game loop needs of a backend: input in, pictures and sound out.
// platform/sdl is the real one, platform/null the headless one for tests.
#pragma once
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/input_event.h"
#include "engine/render.h"

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    // Appends what happened since the last poll (pointer, screen size, pause,
    // minimise, keys, quit), in order. The backend tells the game nothing any
    // other way.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Draws the frame's list and shows it. The game loop calls it only when the
    // list differs from the last one presented; the backend shows that one again
    // when its window needs it (uncovered, resized).
    virtual void Present(const DrawList& list) = 0;
    // Rests up to `seconds`, or until input arrives, whichever comes first.
    // Backends without a window return at once.
    virtual void WaitForEvents(double /*seconds*/) {}
    // Writes the last presented frame as a PNG; false (and a logged reason) on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual Mixer& mixer() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace engine
