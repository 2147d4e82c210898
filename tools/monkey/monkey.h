// The monkey: a random player that plays the real game in-process, headless,
// through the same input a person gives (taps, drags, keys, resizes, pauses,
// odd frame times), while the game's invariants are checked after every frame.
//
// Its gestures are aimed at what the scene holds, found generically: every
// collider the pointer can hit (trays, slots, pans, customers, money, the
// map's tiles...) and every button the last GUI pass drew (the pause menu, the
// boards, any window added later), plus points anywhere and far off the
// screen. A run is seeded by (level, seed) alone and what it plays is a
// recording: the run is a replay of the recording it writes as it goes, so the
// file plays back the same with `snackstand --headless --replay FILE`.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recording.h"
#include "engine/input_event.h"
#include "engine/random.h"
#include "engine/world.h"
#include "platform/null/null_platform.h"

class DayBot;

namespace monkey {

// Something the invariants or the stuck checks found.
struct Problem {
    std::string kind;    // "invariant", "stuck": the signature a shrunk recording must keep
    std::string detail;  // what exactly, for a person
    std::uint32_t frame = 0;
};

// Checks the game after each frame. The data folder is where the run keeps
// its saved files (they must always load, and no temporary may stay behind).
class Invariants {
public:
    explicit Invariants(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    // The input of the frame about to run.
    void BeforeFrame(const std::vector<engine::InputEvent>& events);
    void AfterFrame(engine::World& world, std::uint32_t frame);
    // After the run ended (its last save written): the saved files only.
    void AtEnd(std::uint32_t frame) { CheckSavedFiles(frame); }
    const std::optional<Problem>& problem() const { return problem_; }
    int scenesLoaded() const { return scenesLoaded_; }
    int levelsStarted() const { return levelsStarted_; }
    int daysWon() const { return daysWon_; }

    // Game time (scaled, then unscaled) without a scene load after which the
    // game counts as stuck: no day lasts that long, no board waits that long
    // for a monkey that keeps pressing its buttons.
    static constexpr double kStuckGameSeconds = 900;
    static constexpr double kStuckRealSeconds = 3600;

private:
    void Fail(std::string kind, std::string detail, std::uint32_t frame);
    void CheckSavedFiles(std::uint32_t frame);

    std::string dataDir_;
    std::optional<Problem> problem_;
    bool released_ = false;   // this frame's last pointer event was a release
    bool saveDue_ = false;    // a pause or resume this frame: the files were written
    bool first_ = true;
    int money_ = 0, likes_ = 0, rubies_ = 0;
    std::vector<bool> bought_;
    engine::ObjRef camera_;  // the main camera: a new one means a new scene
    int scenesLoaded_ = 0;
    int levelsStarted_ = 0;
    int daysWon_ = 0;
    engine::ObjRef results_;  // the won day's results board
    int level_ = 0;
    double loadedAtTime_ = 0, loadedAtReal_ = 0;
    std::uint32_t lastFileCheck_ = 0;
};

// Picks each frame's input and frame time from what the world shows.
class Player {
public:
    Player(int level, std::uint32_t seed);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    // Fills `events` with the input for the next frame and sets its frame time.
    void Next(engine::World& world, std::vector<engine::InputEvent>& events, float& dt);
    // A button tapped cleanly (down and up in place) that has changed nothing
    // since, three times over: the board is stuck. Call after each frame.
    std::optional<Problem> CheckButtons(const engine::World& world, std::uint32_t frame);

private:
    struct Step {
        std::vector<engine::InputEvent> events;
        int wait = 0;  // frames to let pass after this one
    };
    struct Target {
        engine::Vec2 at;
        bool button = false;
        engine::Rect rect;  // the button's rectangle
    };
    void Plan(const engine::World& world);
    void FindTargets(const engine::World& world);
    engine::Vec2 AnyPoint(const engine::World& world);
    engine::Vec2 Near(const Target& t);
    float FrameTime();
    std::uint64_t GuiSignature(const engine::World& world) const;

    engine::Random random_;
    std::vector<Step> queue_;  // front is the next step
    std::size_t next_ = 0;
    int wait_ = 0;
    std::vector<Target> targets_;
    std::size_t buttons_ = 0;
    bool resized_ = false;
    bool calm_ = false;  // most runs: fewer pauses and menus, so that days end
    // Calm runs also let the test bot serve customers for a while now and
    // then (so days are won and the next level is reached); its input is
    // taken from a pad of its own into the recording like the rest.
    std::unique_ptr<DayBot> bot_;
    engine::NullPlatform botPad_;
    int botFrames_ = 0;
    int pausedFor_ = 0;
    bool minimised_ = false;
    // The button check: a clean tap and what the buttons looked like before it.
    std::optional<engine::Rect> tapped_;
    std::uint64_t tappedSignature_ = 0;
    std::string tappedScene_;
    int checkIn_ = -1;  // frames left until the tap's effect is looked at
    int deadTaps_ = 0;
};

// Receives a run's recording one frame at a time (the frame's line and its
// events), before the frame is stepped: a crash leaves everything up to it.
using FrameSink = std::function<void(const std::string& lines)>;

struct RunOutcome {
    app::Recording recording;
    std::optional<Problem> problem;
    std::uint32_t framesRun = 0;
    bool quit = false;  // the game was told to quit (a Quit button): the run ends there
    int scenesLoaded = 0;
    int levelsStarted = 0;
    int daysWon = 0;
    std::string endScene;
    std::string sceneHash;
};

// The recording's first lines (header, level, seed, screen), as WriteRecording
// writes them, and one frame's lines.
std::string HeaderLines(const app::Recording& recording);
std::string FrameLines(const app::Recording& recording, std::uint32_t frame);

// Plays `frames` frames of `level` with the monkey seeded by (level, seed), on
// a fresh run whose saved files go to `dataDir` (which should be empty).
RunOutcome Play(int level, std::uint32_t seed, std::uint32_t frames, const std::string& dataDir,
                const FrameSink& sink = nullptr);
// Replays a recording the same way, with the same checks.
RunOutcome Replay(const app::Recording& recording, const std::string& dataDir);

// Shrinks a failing recording: drops frames from the end, then runs of events
// and of frames, while `fails` still holds; at most `maxTries` calls of it.
app::Recording Minimise(const app::Recording& recording, const std::function<bool(const app::Recording&)>& fails,
                        int maxTries = 400);

}  // namespace monkey
