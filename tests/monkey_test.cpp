// The monkey player (tools/monkey): its runs repeat from (level, seed) alone,
// the recording it streams is the recording it played, its checks catch what
// they are there for, and the shrinker keeps what makes a run fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/recording.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "kitchen/move_component.h"
#include "progress/parser.h"
#include "scene_driver.h"
#include "temp_data_dir.h"
#include "tools/monkey/monkey.h"

namespace {

// Gives a run an empty data folder of its own. The process id in the name keeps test processes
// that run at the same time apart, and the caller removes the folder when done.
std::string FreshFolder(const std::string& name) {
    const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                    ("snack-monkey-test-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier process with the same id may have left; a folder that does not exist
    // is no error here.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace

TEST(Monkey, ARunRepeatsFromItsLevelAndSeedAndItsStreamedRecordingReplaysToTheSameEnd) {
    // Separate folders keep a run from reading progress saved by another, which would make the
    // runs differ for a reason other than the seed.
    const std::string a = FreshFolder("a"), b = FreshFolder("b"), c = FreshFolder("c");
    std::string streamed;
    const monkey::RunOutcome first =
        monkey::Play(7, 42, 1500, a, [&](const std::string& lines) { streamed += lines; });
    // The same level and seed but no receiver for the lines, so the comparison also shows that
    // streaming does not influence the play.
    const monkey::RunOutcome second = monkey::Play(7, 42, 1500, b);
    ASSERT_FALSE(first.problem) << first.problem->detail;
    // Fewer than 1500 frames are accepted just when the run ended by quitting.
    EXPECT_TRUE(first.framesRun == 1500u || first.quit) << first.framesRun << " frames";
    EXPECT_GT(first.framesRun, 100u);
    EXPECT_GT(first.recording.events.size(), 50u) << "it did something";
    // The recordings are compared as text, the end states by hash: equal input alone would not
    // prove that the scene behaved the same.
    EXPECT_EQ(app::WriteRecording(first.recording), app::WriteRecording(second.recording));
    EXPECT_EQ(first.sceneHash, second.sceneHash);

    // What went out frame by frame is the recording, comments aside.
    const std::string whole = app::WriteRecording(first.recording);
    EXPECT_EQ(streamed, whole);
    const app::RecordingParse parsed = app::ParseRecording(streamed);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.recording.level, 7);
    EXPECT_EQ(parsed.recording.seed, std::optional<std::uint32_t>(42));
    // Replays what was parsed from the streamed text, not the recording in memory, so writing and
    // parsing are part of the check.
    const monkey::RunOutcome replayed = monkey::Replay(parsed.recording, c);
    EXPECT_FALSE(replayed.problem);
    EXPECT_EQ(replayed.sceneHash, first.sceneHash);

    const monkey::RunOutcome other = monkey::Play(7, 43, 1500, FreshFolder("d"));
    EXPECT_NE(app::WriteRecording(other.recording), whole) << "another seed plays otherwise";
    for (const std::string& d : {a, b, c}) std::filesystem::remove_all(d);
}

TEST(Monkey, TheChecksCatchWhatTheyGuard) {
    struct Case {
        const char* name;
        // Puts a single fault into a scene that has just passed its checks; kind and fragment say
        // how it must be reported.
        std::function<void(SceneDriver&)> spoil;
        const char* kind;
        const char* fragment;
    };
    const Case cases[] = {
        {"a negative currency", [](SceneDriver&) { Parser::Money = -1; }, "invariant", "negative"},
        {"a currency that went down", [](SceneDriver&) { Parser::Lieks -= 1; }, "invariant", "went down"},
        {"an item that follows the pointer after a release",
         [](SceneDriver& d) { d.world.CreateObject("roll")->AddComponent<MoveComponent>()->ClickDown = true; },
         "invariant", "still follows the pointer"},
        {"too many customers at once",
         [](SceneDriver&) { GeneratePeople::customersAtOnce = GeneratePeople::newMaxCustomersAtOnce + 1; }, "invariant",
         "over the limit"},
        {"a half-written file", [](SceneDriver& d) { WriteAll(d.data.File("PlayerPrefs.txt.tmp.abc123"), "x"); },
         "invariant", "half-written"},
        {"a saved file that does not load", [](SceneDriver& d) { WriteAll(d.data.PrefsPath(), "garbage"); }, "invariant",
         "does not load"},
        {"a day that never ends",
         [](SceneDriver& d) {
             // A thousand steps go by between two checks without the scene ever changing.
             for (int i = 0; i < 1000; ++i) d.world.Step(1.0f);
         },
         "stuck", "no scene change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneDriver d(1);
        // Set before the first check, which takes it as the value to compare with. The case that
        // subtracts 1 then goes from 5 to 4: a drop, but not a negative amount.
        Parser::Lieks = 5;
        monkey::Invariants checks(d.data.dir);
        checks.AfterFrame(d.world, 1);
        // A release, then the fault.
        checks.BeforeFrame({engine::InputEvent::MakePointer(engine::PointerEvent::Kind::Up, {5, 5})});
        d.Frames(1);
        checks.AfterFrame(d.world, 2);
        // The untouched scene must pass first, so that the problem found later comes from spoil().
        ASSERT_FALSE(checks.problem()) << checks.problem()->detail;
        c.spoil(d);
        // Not a pointer event, so the release of the frame before stays the last thing the pointer
        // did.
        checks.BeforeFrame({engine::InputEvent::MakeSwitch(engine::InputEvent::Kind::Pause, false)});
        checks.AfterFrame(d.world, 3);
        ASSERT_TRUE(checks.problem());
        EXPECT_EQ(checks.problem()->kind, c.kind);
        EXPECT_NE(checks.problem()->detail.find(c.fragment), std::string::npos) << checks.problem()->detail;
        // The reported frame is the number given to the AfterFrame() that found the fault.
        EXPECT_EQ(checks.problem()->frame, 3u);
    }
}

TEST(Monkey, ShrinkingKeepsWhatMakesTheRunFail) {
    // A long recording in which one press far off the screen is the fault.
    app::Recording rec;
    rec.level = 3;
    rec.width = 1280;
    rec.height = 720;
    for (int i = 1; i <= 400; ++i) {
        // Every frame lasts 1/60, and the second value is the running time, i/60.
        rec.frames.push_back({1.0f / 60, i / 60.0});
        const auto frame = static_cast<std::uint32_t>(i);
        // The moves go from x = 10 to x = 4000, so none of them meets the condition in fails; the
        // press at frame 250 alone does.
        rec.events.emplace_back(frame, engine::InputEvent::MakePointer(engine::PointerEvent::Kind::Move, {10.0f * static_cast<float>(i), 5}));
        if (i == 250)
            rec.events.emplace_back(frame, engine::InputEvent::MakePointer(engine::PointerEvent::Kind::Down, {-1e6f, 0}));
    }
    // Takes the place of a real replay: a recording fails as long as it holds a pointer event left
    // of -1000.
    auto fails = [](const app::Recording& r) {
        for (const app::RecordedEvent& e : r.events)
            if (e.kind == engine::InputEvent::Kind::Pointer && e.pointer.screen.x < -1000) return true;
        return false;
    };
    const app::Recording small = monkey::Minimise(rec, fails);
    EXPECT_TRUE(fails(small));
    // Of 401 events and 400 frames one each may remain.
    EXPECT_EQ(small.events.size(), 1u);
    EXPECT_EQ(small.frames.size(), 1u);
    // Dropping frames has to renumber the events: the press moves from frame 250 to frame 1, the
    // one frame left.
    EXPECT_EQ(small.events[0].frame, 1u);
    // Still a recording a replay accepts.
    const app::RecordingParse back = app::ParseRecording(app::WriteRecording(small));
    EXPECT_TRUE(back.ok) << back.error;
}
