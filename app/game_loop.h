// The game loop: one call of Frame() advances the game by one frame (poll the
// platform, apply recorded or live input, World::Step, build the draw list,
// present). It knows no backend: the window, the headless run and the tests
// all drive it through engine::Platform. Frame() never blocks, so a browser's
// main loop can call it once per animation frame.
//
// Input: the platform hands over every outside happening as an InputEvent;
// the loop writes each one to the recording (when recording) and only then
// applies it to the world, so a recording holds all the run's input.
//
// Time: a window run steps with the real frame time (clamped, so a stall or a
// dragged window is not one giant step); a headless run steps a fixed 1/60 s
// and its real-time clock is the sum of those steps, so two runs are alike. A
// replay takes both from the recording.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/recording.h"
#include "engine/input_event.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/world.h"

namespace app {

constexpr float kFixedFrameTime = 1.0f / 60.0f;
constexpr float kMaxFrameTime = 0.1f;
// A window run shows at most this many frames a second and rests in between.
constexpr double kFrameInterval = 1.0 / 60.0;

// True when two draw lists draw the very same picture (the objects' names,
// which only label the commands, do not count).
bool SameDrawing(const engine::DrawList& a, const engine::DrawList& b);

struct LoopSettings {
    bool fixedStep = false;  // headless: kFixedFrameTime every frame
    int frameLimit = 0;      // frames to run; 0: until the platform closes or the game quits
    // Draw only the run's last frame (what a screenshot shows): a headless run
    // then simulates many times faster than real time.
    bool drawLastFrameOnly = false;
};

class GameLoop {
public:
    // `wallClock` gives seconds on any steady clock; it is read only by window
    // runs (fixedStep off) outside a replay.
    GameLoop(engine::World& world, engine::Platform& platform, LoopSettings settings,
             std::function<double()> wallClock = nullptr);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Records the run from now on (the recorder must outlive the loop's use of it).
    void Record(Recorder* recorder, int level);
    // Plays `recording` back: its input and frame times replace the live ones
    // until it ends. A headless run (or one with a frame limit) then stops; a
    // window run goes on with live input.
    void Replay(const Recording* recording);

    // Advances one frame. False, without stepping, when the run is over. A
    // frame that looks the same as the last one shown is not presented again.
    // Never waits: a browser calls it once per animation frame.
    bool Frame();
    // Runs frames until the run is over, then Finish(). A window run rests
    // between frames (until the next frame is due or input arrives).
    void Run();
    // Ends the run: tells the game the application quits (unless a quit event
    // already did), then runs the quit hook. Safe to call twice.
    void Finish();

    // Ends the run after `frames` frames in all (the next one at the least), as
    // if that had been the limit from the start; the last one is drawn.
    void SetFrameLimit(int frames) { settings_.frameLimit = std::max(frames, static_cast<int>(framesRun_) + 1); }

    // An outside happening that comes from elsewhere than the platform's poll
    // (a browser page hidden while it gets no frames): applied at once and
    // recorded like the rest. Dropped during a replay, except a quit.
    void Live(const engine::InputEvent& e);

    // Runs once when the run ends normally (window closed, game quit, frame
    // limit or recording over), whatever scene is loaded: the app saves the
    // player's progress here.
    std::function<void()> quitHook;
    // Runs once, right after the run's first frame was shown.
    std::function<void()> firstFrameHook;

    std::uint32_t framesRun() const { return framesRun_; }
    std::uint32_t framesPresented() const { return framesPresented_; }
    double realtime() const { return realtime_; }
    bool replaying() const { return replay_ != nullptr && replayFrame_ < replay_->frames.size(); }
    bool closed() const { return closed_; }
    const engine::DrawList& drawList() const { return drawList_; }

private:
    bool Over() const;
    void ApplyReplayInput(std::uint32_t frame);
    void Apply(const engine::InputEvent& e);
    void SendQuit();

    engine::World& world_;
    engine::Platform& platform_;
    LoopSettings settings_;
    std::function<double()> wallClock_;
    double lastWall_ = 0;
    bool wallStarted_ = false;

    Recorder* recorder_ = nullptr;
    const Recording* replay_ = nullptr;
    std::size_t replayFrame_ = 0;  // frames of the recording played so far
    std::size_t replayEvent_ = 0;
    int replayWidth_ = 0, replayHeight_ = 0;
    bool wasReplaying_ = false;
    std::vector<engine::InputEvent> events_;  // this frame's poll; keeps its capacity

    std::uint32_t framesRun_ = 0;
    double realtime_ = 0;
    bool closed_ = false;
    bool finished_ = false;
    bool quitSent_ = false;
    engine::DrawList drawList_;
    engine::DrawList presented_;  // what the platform shows now
    bool presentedAny_ = false;
    std::uint32_t framesPresented_ = 0;
};

}  // namespace app
