// One queue of input: whatever the platform hands over reaches the world
// through the game loop, is written to the recording, and plays back the same.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_loop.h"
#include "app/recording.h"
#include "platform/null/null_platform.h"
#include "test_world.h"

using engine::InputEvent;
using engine::KeyCode;
using engine::PointerEvent;

namespace {

// Logs what the game hears, frame by frame.
struct Ear : engine::Behaviour {
    // Not owned. The tests declare the vector before the world that holds the Ear, so it outlives
    // the component.
    std::vector<std::string>* log;
    explicit Ear(std::vector<std::string>* l) : log(l) {}
    void OnUpdate() override {
        // One line per update makes the log show how many frames ran, between which frames an
        // event was heard, and when a new screen size took effect.
        log->push_back("frame " + std::to_string(world().screenWidth()) + "x" + std::to_string(world().screenHeight()));
    }
    void OnPointerDown() override { log->push_back("down"); }
    void OnPointerUp() override { log->push_back("up"); }
    void OnAppPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnAppQuit() override { log->push_back("quit"); }
    bool OnMessage(std::string_view m) override {
        // The message text goes in unchanged, which is how a press of the back key appears as
        // "OnBack".
        log->push_back(std::string(m));
        return true;
    }
};

// What the window does before each frame (index = frame - 1).
std::vector<std::vector<InputEvent>> Script() {
    using K = InputEvent::Kind;
    // The list at index 3 belongs to frame 4, so its keys are expected in the text as "key 4 ...".
    // The first list is empty, so frame 1 runs without input. The quit is pushed before a seventh
    // frame that never runs, and is expected as "quit 6", after the last frame that did.
    return {
        {},
        {InputEvent::MakePointer(PointerEvent::Kind::Down, TestWorld::Screen(0, 0))},
        {InputEvent::MakePointer(PointerEvent::Kind::Up, TestWorld::Screen(0, 0)), InputEvent::MakeResize(1024, 768)},
        {InputEvent::MakeKey(KeyCode::Back, true), InputEvent::MakeKey(KeyCode::Back, false),
         InputEvent::MakeKey(KeyCode::Space, true)},
        {InputEvent::MakeSwitch(K::Minimise, true), InputEvent::MakeSwitch(K::Pause, true)},
        {InputEvent::MakeSwitch(K::Minimise, false), InputEvent::MakeSwitch(K::Pause, false)},
        {InputEvent::MakeQuit()},
        {InputEvent::MakePointer(PointerEvent::Kind::Down, TestWorld::Screen(0, 0))},  // never heard
    };
}

}  // namespace

TEST(InputJournal, EveryEventIsRecordedAndAReplayHearsTheSameInTheSameFrames) {
    std::vector<std::string> liveLog, replayLog;
    app::Recorder recorder;
    int liveFlushes = 0;
    {
        // World, platform and loop live only in this block. The recorder and the log outside it
        // are all that the replay half can use.
        TestWorld t;
        t.Box("box", {0, 0, 5}, {1000, 1000})->AddComponent<Ear>(&liveLog);
        engine::NullPlatform platform;
        app::GameLoop loop(t.world, platform, {false, 0});
        loop.quitHook = [&] { ++liveFlushes; };
        // Recording starts before the first Frame(), so the numbers in the journal count from the
        // start of the run.
        loop.Record(&recorder, 41);
        for (const auto& frame : Script()) {
            for (const InputEvent& e : frame) platform.Push(e);
            // Frame() returns false on the seventh pass. Leaving here keeps the eighth list from
            // even being pushed.
            if (!loop.Frame()) break;
        }
        EXPECT_TRUE(loop.closed());
        EXPECT_EQ(loop.framesRun(), 6u);  // the quit came before the seventh
        EXPECT_FALSE(loop.Frame());
        // Finishing twice must still run the hook and log "quit" just once, as the counts below
        // check.
        loop.Finish();
        loop.Finish();
    }
    EXPECT_EQ(liveFlushes, 1);
    EXPECT_EQ(std::count(liveLog.begin(), liveLog.end(), "quit"), 1);
    EXPECT_EQ(liveLog.back(), "quit");
    // The script both presses and releases Back and also presses Space, yet a single "OnBack" is
    // expected.
    EXPECT_EQ(std::count(liveLog.begin(), liveLog.end(), "OnBack"), 1) << "only a press of the back key";
    EXPECT_NE(std::find(liveLog.begin(), liveLog.end(), "frame 1024x768"), liveLog.end());

    // Written, read back and played into a fresh world.
    const std::string text = app::WriteRecording(recorder.recording());
    // The replay plays the parsed text and not the recorder's own data, so an event lost in
    // writing or reading would show up in the logs too.
    app::RecordingParse parsed = app::ParseRecording(text);
    ASSERT_TRUE(parsed.ok) << parsed.error << "\n" << text;
    EXPECT_EQ(parsed.recording.events, recorder.recording().events);
    for (const char* line : {"down 2 ", "up 3 ", "resize 3 1024 768", "key 4 back down", "key 4 back up",
                             "key 4 space down", "minimise 5 on", "pause 5 on", "minimise 6 off", "quit 6"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    int replayFlushes = 0;
    {
        TestWorld t;
        t.Box("box", {0, 0, 5}, {1000, 1000})->AddComponent<Ear>(&replayLog);
        engine::NullPlatform platform;
        app::GameLoop loop(t.world, platform, {true, 0});
        loop.quitHook = [&] { ++replayFlushes; };
        loop.Replay(&parsed.recording);
        // Nothing is pushed into this platform, so what the Ear hears comes from the recording.
        // Run() has to stop by itself at the recorded quit, after 6 frames, and the hook must have
        // run once although the test never calls Finish().
        loop.Run();
        EXPECT_EQ(loop.framesRun(), 6u);
    }
    EXPECT_EQ(replayFlushes, 1);
    // Whole logs are compared, frame lines included, so an event heard one frame early or late
    // fails even if the set of events is the same.
    EXPECT_EQ(replayLog, liveLog);
}

TEST(InputJournal, AWindowRunGoesBackToItsOwnScreenSizeWhenTheRecordingEnds) {
    // One recorded frame at 400 x 300: the first Frame() plays it and the second is already past
    // the end.
    app::RecordingParse p = app::ParseRecording("snackstand-recording 1\nscreen 400 300\nframe 1 0.1 0.1\n");
    ASSERT_TRUE(p.ok) << p.error;
    TestWorld t;
    engine::NullPlatform platform(1280, 720);
    app::GameLoop loop(t.world, platform, {false, 0}, [] { return 0.0; });
    loop.Replay(&p.recording);
    // The world must stay at 400 during the replayed frame, but the size is not lost. Afterwards
    // it takes 640 x 480, the window's latest size, and not the 1280 x 720 the platform was made
    // with.
    platform.Push(InputEvent::MakeResize(640, 480));  // the window changes while the replay plays
    ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(t.world.screenWidth(), 400);
    ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(t.world.screenWidth(), 640);
    EXPECT_EQ(t.world.screenHeight(), 480);
}

TEST(InputJournal, ClosingTheWindowEndsAReplayToo) {
    // Two recorded frames are needed here. With the quit pushed after the first, framesRun() of 1
    // proves that the window ended the run and not the end of the recording.
    app::RecordingParse p =
        app::ParseRecording("snackstand-recording 1\nscreen 400 300\nframe 1 0.1 0.1\nframe 2 0.1 0.2\n");
    ASSERT_TRUE(p.ok) << p.error;
    TestWorld t;
    engine::NullPlatform platform;
    app::GameLoop loop(t.world, platform, {false, 0}, [] { return 0.0; });
    loop.Replay(&p.recording);
    ASSERT_TRUE(loop.Frame());
    platform.Push(InputEvent::MakeQuit());
    EXPECT_FALSE(loop.Frame());
    EXPECT_TRUE(loop.closed());
    EXPECT_EQ(loop.framesRun(), 1u);
}

// A happening from outside the poll (a browser page hidden, which gets no
// frames) is heard at once and recorded for the coming frame.
TEST(InputJournal, AnEventFromOutsideThePollIsHeardAtOnceAndRecorded) {
    // Declared before the world, because the Ear keeps a pointer to it.
    std::vector<std::string> log;
    TestWorld t;
    t.world.CreateObject("ear")->AddComponent<Ear>(&log);
    engine::NullPlatform platform;
    app::GameLoop loop(t.world, platform, {false, 0});
    app::Recorder recorder;
    loop.Record(&recorder, 1);
    ASSERT_TRUE(loop.Frame());
    // No frame runs between this call and the check, so "pause" can be the last entry only if
    // Live() delivers it directly.
    loop.Live(InputEvent::MakeSwitch(InputEvent::Kind::Pause, true));
    EXPECT_EQ(log.back(), "pause");
    ASSERT_EQ(recorder.recording().events.size(), 1u);
    // One frame has run, so the event gets number 2. With number 1 a replay would deliver it
    // before the first frame, earlier than it was heard live.
    EXPECT_EQ(recorder.recording().events[0], app::RecordedEvent(2, InputEvent::MakeSwitch(InputEvent::Kind::Pause, true)));
}
