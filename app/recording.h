// Recordings of a run: every input event the platform handed over (pointer,
// screen size, pause, minimise, keys, quit) with the frame it arrived before,
// and every frame's time, as plain text. Playing a recording back feeds the same input with the same frame
// times, so the same recording on the same level gives the same scene.
//
// The file (UTF-8 text, '#' starts a comment line, blank lines are ignored):
//
//   snackstand-recording 1        header, the first line that is not a comment
//   level 41                      level played (optional, at most once, before the frames)
//   seed 1234                     seed of the customers' orders, 0 to 4294967295 (optional,
//                                 at most once, before the frames; recorded when --seed was given)
//   screen 1280 720               screen size in pixels at the start (required, before the frames)
//   frame 1 0.0166667 0.0166667   frame number (1, 2, 3, ... in order), frame time in
//                                 seconds (0 to 1), real time since start in seconds
//   down 1 640 360                pointer pressed at x y (pixels, origin bottom-left, y up)
//   move 1 652 371                pointer moved
//   up 1 652 371                  pointer released
//   resize 1 1024 768             screen size changed
//   pause 1 on                    application paused ("on") or resumed ("off")
//   minimise 1 on                 window minimised ("on") or shown again ("off")
//   key 1 back down               key pressed ("down") or released ("up"): back, enter, space
//   quit 1                        the window was closed after this frame
//
// An event line names the frame of the frame line it follows: its input arrives
// just before that frame's step, in file order (a quit: just after it).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_event.h"
#include "engine/world.h"

namespace app {

struct RecordedFrame {
    float dt = 0;         // seconds
    double realtime = 0;  // seconds since the start of the run
};

struct RecordedEvent : engine::InputEvent {
    std::uint32_t frame = 0;  // 1-based
    RecordedEvent() = default;
    RecordedEvent(std::uint32_t f, const engine::InputEvent& e) : engine::InputEvent(e), frame(f) {}
    bool operator==(const RecordedEvent& o) const {
        return frame == o.frame && static_cast<const engine::InputEvent&>(*this) == o;
    }
};

struct Recording {
    static constexpr int kVersion = 1;
    static constexpr float kMaxFrameTime = 1.0f;
    static constexpr int kMaxScreenSide = 16384;

    int level = 0;  // 0: not recorded
    std::optional<std::uint32_t> seed;  // none: not recorded
    int width = 0, height = 0;
    std::vector<RecordedFrame> frames;   // frames[i] is frame i + 1
    std::vector<RecordedEvent> events;   // in arrival order
};

struct RecordingParse {
    Recording recording;
    bool ok = false;
    int line = 0;       // line of the first fault, when !ok
    std::string error;  // "line N: what is wrong"
};

// Reads a recording; the first fault refuses the whole file.
RecordingParse ParseRecording(std::string_view text);
// Reads a recording file; `error` names the file and the line.
bool LoadRecording(const std::string& path, Recording& out, std::string& error);

// The text form of a recording; ParseRecording reads it back exactly.
std::string WriteRecording(const Recording& recording);

// Collects a run as it happens. Events arrive during a frame's input poll and
// the frame line is written once its time is known; appending reuses the
// buffers, so recording adds no allocation per frame once they have grown.
class Recorder {
public:
    void Start(int level, int width, int height);
    // The seed the run's levels start from (--seed), kept with the recording.
    void SetSeed(std::optional<std::uint32_t> seed) { recording_.seed = seed; }
    // Input that arrives before frame `frame` is stepped (a quit: after it).
    void Event(std::uint32_t frame, const engine::InputEvent& e);
    void Frame(float dt, double realtime);

    const Recording& recording() const { return recording_; }
    bool Save(const std::string& path, std::string& error) const;

private:
    Recording recording_;
};

}  // namespace app
