/*
 * Checks the recording format and the loop that plays it back. Text is parsed into frames and
 * events, written out again and compared, and malformed text must be refused with a line number
 * and a short message. Live input pushed into a null platform is then recorded by one game loop
 * and replayed by another in a new world, where the logs of a listening box must match. The last
 * tests cover the scene hash, which has to notice changes in objects and in static game state, and
 * how many frames a run presents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/game_loop.h"
#include "app/recording.h"
#include "app/scene_hash.h"
#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/find_container.h"
#include "kitchen/on_pause.h"
#include "kitchen/potatoes.h"
#include "platform/null/null_platform.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "test_world.h"

using app::ParseRecording;
using app::Recording;
using app::RecordedEvent;
using engine::InputEvent;
using engine::PointerEvent;

namespace {

// Holds a comment and a blank line to be skipped, three frames and six events. There is no seed
// line, so a recording without one must be accepted.
constexpr const char* kGood =
    "# a comment\n"
    "snackstand-recording 1\n"
    "\n"
    "level 41\n"
    "screen 1280 720\n"
    "frame 1 0.0166666675 0.0166666675\n"
    "move 1 640 360\n"
    "down 1 640.5 360.25\n"
    "frame 2 0.05 0.07\n"
    "up 2 -10 800\n"
    "resize 2 1024 768\n"
    "pause 2 on\n"
    "frame 3 0 0.5\n"
    "pause 3 off\n";

// Logs what reaches a box over the middle of the screen, with the frame time.
struct Tap : engine::Behaviour {
    // Points at a vector owned by the test, which has to outlive the world because entries are
    // added up to the quit call.
    std::vector<std::string>* log;
    explicit Tap(std::vector<std::string>* l) : log(l) {}
    // Logging the frame time beside the input means that comparing two logs checks which frame
    // each event fell in, not just the order of events.
    void OnUpdate() override { log->push_back("dt " + std::to_string(deltaTime())); }
    void OnPointerDown() override { log->push_back("down"); }
    void OnPointerUp() override { log->push_back("up"); }
    void OnAppPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnAppQuit() override { log->push_back("quit"); }
};

// A small picture that moves a little every frame.
struct Drifter : engine::Behaviour {
    // Builds a 10 by 10 square centred on the object, from two triangles, with a material that has
    // no texture.
    void OnCreate() override {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}, {5, -5, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        gameObject().AddComponent<engine::MeshFilter>()->mesh = mesh;
        gameObject().AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("m", nullptr));
    }
    void OnUpdate() override { gameObject().localPosition.x += 1; }
};

}  // namespace

TEST(ReplayRecording, AGoodFileReadsEveryFrameAndEvent) {
    app::RecordingParse p = ParseRecording(kGood);
    ASSERT_TRUE(p.ok) << p.error;
    const Recording& r = p.recording;
    EXPECT_EQ(r.level, 41);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 720);
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_FLOAT_EQ(r.frames[1].dt, 0.05f);
    EXPECT_DOUBLE_EQ(r.frames[2].realtime, 0.5);
    ASSERT_EQ(r.events.size(), 6u);
    EXPECT_EQ(r.events[1].pointer.kind, PointerEvent::Kind::Down);
    EXPECT_EQ(r.events[1].pointer.screen, (engine::Vec2{640.5f, 360.25f}));
    EXPECT_EQ(r.events[2].frame, 2u);
    // Positions outside the 1280x720 screen are kept as written, neither clamped nor dropped,
    // since a pointer may be released beyond the window.
    EXPECT_EQ(r.events[2].pointer.screen, (engine::Vec2{-10, 800}));
    EXPECT_EQ(r.events[3].kind, RecordedEvent::Kind::Resize);
    EXPECT_EQ(r.events[3].width, 1024);
    EXPECT_TRUE(r.events[4].on);
    EXPECT_FALSE(r.events[5].on);
    EXPECT_EQ(r.events[5].frame, 3u);
}

TEST(ReplayRecording, AMalformedFileIsRefusedWithTheLineOfTheFault) {
    const std::string head = "snackstand-recording 1\nscreen 100 100\n";  // lines 1 and 2
    struct Case {
        std::string text;
        // The line counts from 1, with comment lines included. 0 stands for a fault that belongs
        // to no line, as with an empty text.
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"", 0, "empty file"},
        {"# only a comment\n", 1, "empty file"},
        {"frame 1 0.1 0.1\n", 1, "not a Snack Stand recording"},
        {"snackstand-recording 2\n", 1, "version 2 is not known"},
        {"snackstand-recording one\n", 1, "unreadable recording version"},
        {"snackstand-recording 1\nframe 1 0.1 0.1\n", 2, "screen size"},
        {"snackstand-recording 1\nscreen 0 100\n", 2, "1 to 16384"},
        {"snackstand-recording 1\nscreen 100\n", 2, "takes a width and a height"},
        {"snackstand-recording 1\nscreen 100 100\n", 2, "no frames"},
        {head + "level 52\n", 3, "not a level from 1 to 51"},
        {head + "level 3\nlevel 3\n", 4, "given twice"},
        {head + "frame 1 0.1 0.1\nlevel 3\n", 4, "before the first frame"},
        {head + "frame 2 0.1 0.1\n", 3, "expected frame 1"},
        {head + "frame 1 0.1 0.1\nframe 1 0.1 0.2\n", 4, "expected frame 2"},
        {head + "frame 1 -0.1 0.1\n", 3, "from 0 to 1"},
        {head + "frame 1 2 2\n", 3, "from 0 to 1"},
        {head + "frame 1 nan 1\n", 3, "from 0 to 1"},
        {head + "frame 1 0.1 inf\n", 3, "real time"},
        {head + "frame 1 0.1 0.5\nframe 2 0.1 0.4\n", 4, "runs backwards"},
        {head + "frame 1 0.1\n", 3, "takes a frame number, a frame time and a real time"},
        {head + "down 1 5 5\n", 3, "before the first frame line"},
        {head + "frame 1 0.1 0.1\ndown 2 5 5\n", 4, "names frame 2 but follows frame 1"},
        {head + "frame 1 0.1 0.1\nfram 2 0.1 0.2\ndown 1 5 5\n", 4, "unknown line \"fram\""},
        {head + "frame 1 0.1 0.1\ndown 1 5\n", 4, "takes a frame number and x y"},
        {head + "frame 1 0.1 0.1\nmove 1 5 y\n", 4, "not two numbers"},
        {head + "frame 1 0.1 0.1\nup 1 5 5 5\n", 4, "4 values given"},
        {head + "frame 1 0.1 0.1\npause 1 yes\n", 4, "\"on\" or \"off\""},
        {head + "frame 1 0.1 0.1\nresize 1 -4 5\n", 4, "1 to 16384"},
        {head + "frame 1 0.1 0.1\r\nmove 1 +5 5\r\n", 4, "not two numbers"},
        {head + "frame 1 0.1 0.1\nkey 1 tab down\n", 4, "unknown key \"tab\""},
        {head + "frame 1 0.1 0.1\nkey 1 back held\n", 4, "\"down\" or \"up\""},
        {head + "frame 1 0.1 0.1\nkey 1 back\n", 4, "takes a frame number, a key and down or up"},
        {head + "frame 1 0.1 0.1\nminimise 1 1\n", 4, "\"on\" or \"off\""},
        {head + "frame 1 0.1 0.1\nquit 1 now\n", 4, "takes a frame number"},
        {head + "frame 1 0.1 0.1\nquit 2\n", 4, "names frame 2 but follows frame 1"},
        {head + "seed -1\n", 3, "not a whole number from 0 to 4294967295"},
        {head + "seed 4294967296\n", 3, "not a whole number from 0 to 4294967295"},
        {head + "seed 7\nseed 7\n", 4, "seed is given twice"},
        {head + "frame 1 0.1 0.1\nseed 7\n", 4, "before the first frame"},
        {head + "seed\n", 3, "takes a seed"},
    };
    for (const Case& c : cases) {
        app::RecordingParse p = ParseRecording(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_EQ(p.line, c.line) << c.text << " -> " << p.error;
        EXPECT_NE(p.error.find(c.fragment), std::string::npos) << c.text << " -> " << p.error;
        // Only a fault with a line carries the "line N: " prefix. Searching backwards from
        // position 0 matches nothing but the very start of the message.
        if (c.line > 0) {
            EXPECT_EQ(p.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << p.error;
        }
    }
}

TEST(ReplayRecording, ARefusedLineQuotesAtMost80BytesOfItsFieldAndSaysHowLongItWas) {
    const std::string head = "snackstand-recording 1\nscreen 100 100\nframe 1 0.1 0.1\n";
    const std::string longWord(100000, 'x');
    // 5001 digits that still mean 7. It reads as a number, so the refusal comes from the frame
    // order, where 2 is expected, and that message has to shorten the field as well.
    const std::string zeros = std::string(5000, '0') + "7";  // a number, but out of place
    // 79 ASCII bytes then a two-byte letter over the 80-byte mark: cut before it.
    const std::string accented = std::string(79, 'a') + "\xC3\xA9" + std::string(50, 'b');
    struct Case {
        std::string text;
        std::string quoted;  // what the message holds of the field
        // The full length of the field in bytes, not letters: the accented word counts 79 + 2 + 50
        // = 131.
        std::size_t length;
    };
    const Case cases[] = {
        {head + longWord + " 1\n", "\"" + std::string(80, 'x') + "...\"", longWord.size()},
        {head + "move 1 " + longWord + " 5\n", "\"" + std::string(80, 'x') + "...\"", longWord.size()},
        {head + "frame " + zeros + " 0.1 0.2\n", std::string(80, '0') + "...", zeros.size()},
        {head + "key 1 " + accented + " down\n", "\"" + std::string(79, 'a') + "...\"", accented.size()},
    };
    for (const Case& c : cases) {
        const app::RecordingParse p = ParseRecording(c.text);
        ASSERT_FALSE(p.ok);
        // The head takes three lines, so the bad one is the fourth.
        EXPECT_EQ(p.line, 4);
        // The bound covers the whole message, so a field of 100000 bytes can't get in by a second
        // route, for instance by the line being quoted too.
        EXPECT_LT(p.error.size(), 250u) << p.error;
        EXPECT_NE(p.error.find(c.quoted + " (" + std::to_string(c.length) + " bytes)"), std::string::npos) << p.error;
    }
    // A short field is quoted whole, with no length.
    const app::RecordingParse shortField = ParseRecording(head + "fram 1\n");
    EXPECT_NE(shortField.error.find("unknown line \"fram\""), std::string::npos) << shortField.error;
    EXPECT_EQ(shortField.error.find("bytes"), std::string::npos) << shortField.error;
}

TEST(ReplayRecording, WritingAndReadingBackGivesTheSameRecording) {
    app::RecordingParse p = ParseRecording(kGood);
    ASSERT_TRUE(p.ok);
    Recording r = p.recording;
    // Values that need every digit to come back exactly.
    r.frames[0].dt = 1.0f / 60.0f;
    // A frame time is a float and the real time a double, so each needs its own number of digits
    // in the text. The exact comparisons below fail if either is rounded.
    r.frames[0].realtime = 1.0 / 30.0;
    // 0.1 has no exact binary form and 1e-7 is small enough to vanish if written with a fixed
    // number of decimals.
    r.events[0].pointer.screen = {0.1f, 1e-7f};
    // The largest seed the format takes; it would not fit a signed 32-bit integer.
    r.seed = 4294967295u;
    std::string text = app::WriteRecording(r);
    app::RecordingParse back = ParseRecording(text);
    ASSERT_TRUE(back.ok) << back.error << "\n" << text;
    EXPECT_EQ(back.recording.level, r.level);
    EXPECT_EQ(back.recording.seed, r.seed);
    EXPECT_EQ(back.recording.width, r.width);
    EXPECT_EQ(back.recording.height, r.height);
    ASSERT_EQ(back.recording.frames.size(), r.frames.size());
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        EXPECT_EQ(back.recording.frames[i].dt, r.frames[i].dt) << i;
        EXPECT_EQ(back.recording.frames[i].realtime, r.frames[i].realtime) << i;
    }
    EXPECT_EQ(back.recording.events, r.events);
    // Writing the parsed copy must give the same text byte for byte, which also covers whatever
    // the field checks above leave out.
    EXPECT_EQ(app::WriteRecording(back.recording), text);
}

TEST(ReplayRecording, LoadingAFileNamesTheFileAndTheLine) {
    auto path = std::filesystem::temp_directory_path() / "snack_replay_bad.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadRecording opens it.
    std::ofstream(path) << "snackstand-recording 1\nscreen 10 10\nframe 1 0.1 0.1\nwhat 1\n";
    Recording r;
    std::string error;
    EXPECT_FALSE(app::LoadRecording(path.string(), r, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    std::filesystem::remove(path);
}

// A run recorded from live input, replayed into a fresh world: the game sees
// the same presses in the same frames with the same frame times.
TEST(ReplayRecording, ARecordedRunReplaysTheSameInputAndTimes) {
    // Both logs live outside the two blocks below, so they remain after each world is gone and can
    // be compared at the end.
    std::vector<std::string> liveLog, replayLog;
    app::Recorder recorder;
    // The clock starts at 100, not 0, so a loop that took the clock's reading for the run's own
    // time would fail the real time check.
    double wall = 100;
    {
        TestWorld t;
        t.Box("box", {0, 0, 5})->AddComponent<Tap>(&liveLog);
        engine::NullPlatform platform;
        app::GameLoop loop(t.world, platform, {false, 5}, [&] { return wall; });
        loop.Record(&recorder, 41);
        const float steps[] = {0, 0.02f, 0.5f, 0.016f, 0.03f};  // the 0.5 s stall is clamped
        // The clock moves and the input is queued before Frame is called, so pass i fills frame i
        // + 1: the press falls in frame 2, the pause in frame 3 and the release in frame 4.
        for (int i = 0; i < 5; ++i) {
            wall += steps[i];
            if (i == 1) platform.Push(InputEvent::MakePointer(PointerEvent::Kind::Down, TestWorld::Screen(0, 0)));
            if (i == 2) platform.Push(InputEvent::MakeSwitch(InputEvent::Kind::Pause, true));
            if (i == 3) platform.Push(InputEvent::MakePointer(PointerEvent::Kind::Up, TestWorld::Screen(300, 0)));
            ASSERT_TRUE(loop.Frame());
        }
        EXPECT_FALSE(loop.Frame());  // the frame limit
        loop.Finish();
        // The first frame counts as 1/60 s because there is no earlier clock reading. The stall
        // enters the real time with its full 0.5 s though the frame time is clamped, which gives
        // about 0.5827 in all.
        EXPECT_NEAR(loop.realtime(), 1.0 / 60 + 0.02 + 0.5 + 0.016 + 0.03, 1e-6);
    }
    const Recording& rec = recorder.recording();
    ASSERT_EQ(rec.frames.size(), 5u);
    EXPECT_FLOAT_EQ(rec.frames[2].dt, app::kMaxFrameTime);
    EXPECT_EQ(rec.level, 41);

    // The recording goes through its text form before the replay, so a digit lost in writing would
    // show up as a different frame time in the log.
    app::RecordingParse parsed = ParseRecording(app::WriteRecording(rec));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    {
        TestWorld t;
        t.Box("box", {0, 0, 5})->AddComponent<Tap>(&replayLog);
        engine::NullPlatform platform;
        // The clock is stuck at a useless value. The replay can match the live log only if its
        // times come from the recording.
        app::GameLoop loop(t.world, platform, {true, 0}, [] { return 1e9; });
        // The recording is passed by address, so parsed is declared outside this block and
        // outlives the loop.
        loop.Replay(&parsed.recording);
        // No frame limit is set, so the end of the recording is what makes Frame return false.
        while (loop.Frame()) {
        }
        loop.Finish();
        EXPECT_EQ(loop.framesRun(), 5u);  // a headless replay stops with its recording
        EXPECT_DOUBLE_EQ(loop.realtime(), rec.frames.back().realtime);
    }
    // Equality alone would also hold for two logs that both missed the input, so the lines below
    // check that the press, the release and the pause really arrived.
    EXPECT_EQ(replayLog, liveLog);
    EXPECT_NE(std::find(liveLog.begin(), liveLog.end(), "down"), liveLog.end());
    EXPECT_NE(std::find(liveLog.begin(), liveLog.end(), "up"), liveLog.end());
    EXPECT_NE(std::find(liveLog.begin(), liveLog.end(), "pause"), liveLog.end());
    EXPECT_EQ(liveLog.back(), "quit");
}

TEST(ReplayRecording, LiveInputIsIgnoredWhileAReplayPlays) {
    app::RecordingParse p = ParseRecording("snackstand-recording 1\nscreen 1280 720\nframe 1 0.1 0.1\nframe 2 0.1 0.2\n");
    ASSERT_TRUE(p.ok);
    std::vector<std::string> log;
    TestWorld t;
    t.Box("box", {0, 0, 5})->AddComponent<Tap>(&log);
    engine::NullPlatform platform;
    // The limit of 3 leaves room for the two recorded frames and one live frame after them.
    app::GameLoop loop(t.world, platform, {false, 3}, [] { return 0.0; });
    loop.Replay(&p.recording);
    // Queued before the first replayed frame, over the box, where it would be logged if live input
    // were let through.
    platform.Push(InputEvent::MakePointer(PointerEvent::Kind::Down, TestWorld::Screen(0, 0)));
    ASSERT_TRUE(loop.Frame());
    ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(std::count(log.begin(), log.end(), "down"), 0);
    // A window run goes on live once the recording is over.
    EXPECT_FALSE(loop.replaying());
    platform.Push(InputEvent::MakePointer(PointerEvent::Kind::Down, TestWorld::Screen(0, 0)));
    ASSERT_TRUE(loop.Frame());
    // One and not two: the press made during the replay was discarded, not saved up for the first
    // live frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "down"), 1);
}

TEST(ReplayRecording, TheSceneHashFollowsPositionsAndNames) {
    TestWorld a, b;
    a.Box("box", {1, 2, 3});
    b.Box("box", {1, 2, 3});
    EXPECT_EQ(app::SceneHash(a.world), app::SceneHash(b.world));
    // A move of a ten-thousandth of a unit, far too small to see, must still change the hash.
    b.world.FindByName("box")->localPosition.x = 1.0001f;
    EXPECT_NE(app::SceneHash(a.world), app::SceneHash(b.world));
    // x goes back to 1 first, so the next difference can come from the name alone.
    b.world.FindByName("box")->localPosition.x = 1;
    b.world.FindByName("box")->name = "crate";
    EXPECT_NE(app::SceneHash(a.world), app::SceneHash(b.world));
}

// Play that moves nothing on the screen still changes the hash.
TEST(ReplayRecording, TheSceneHashFollowsTheGameStateBehindThePictures) {
    TestWorld t;
    auto* grill = t.world.CreateObject("sausage")->AddComponent<ChangeColorObj>();
    auto* fryer = t.world.CreateObject("fryer")->AddComponent<Potatoes>();
    auto* drop = t.world.CreateObject("patty")->AddComponent<FindContainer>();
    // A new account gives the takings and the customer count a known start. It is set before the
    // first hash, as replacing it later could change what the hash covers.
    GameSattings::accountController = std::make_shared<AccountController>();
    const std::uint64_t before = app::SceneHash(t.world);

    struct Case {
        const char* what;
        std::function<void(bool)> change;  // true: change it, false: put it back
    };
    // Each put-back has to restore the value held when the first hash was taken, here mostly 0 or
    // None. The customer count is put back by a new account, which works because the takings are
    // back at their start by then. The draws are put back with Seed(0), so the generator must
    // begin this test in that state.
    const Case cases[] = {
        {"takings", [](bool on) { GameSattings::accountController->AddMony(on ? 5 : -5); }},
        {"customers served", [](bool on) {
             if (on) GameSattings::accountController->AddCustumer();
             else GameSattings::accountController = std::make_shared<AccountController>();
         }},
        {"saved likes", [](bool on) { Parser::Lieks += on ? 1 : -1; }},
        {"level", [](bool on) { GameSattings::level = on ? 7 : 0; }},
        {"cooking state", [grill](bool on) { grill->currentState = on ? 2 : 0; }},
        {"cooking timer", [grill](bool on) { grill->CurrentStateTime = on ? 0.5f : 0; }},
        {"frying timer", [fryer](bool on) { fryer->curCookingTime = on ? 1.25f : 0; }},
        {"double-tap timer", [drop](bool on) { drop->ClickFirstTime = on ? 0.1f : 0; }},
        {"customers' draws", [](bool on) {
             if (on) GeneratePeople::random.NextU32();
             else GeneratePeople::random.Seed(0);
         }},
        {"customers at once", [](bool on) { GeneratePeople::customersAtOnce = on ? 1 : 0; }},
        {"held ingredient", [](bool on) { OnTouchEvents::CurrentComponetState = on ? StatesContainer::Meat : StatesContainer::None; }},
    };
    // Every case is undone before the next, so each is measured against the same first hash. A
    // field that isn't restored fails in its own row instead of upsetting later ones.
    for (const Case& c : cases) {
        c.change(true);
        EXPECT_NE(app::SceneHash(t.world), before) << c.what;
        c.change(false);
        EXPECT_EQ(app::SceneHash(t.world), before) << c.what << " put back";
    }
}

TEST(ReplayRecording, AHeadlessRunCanDrawOnlyItsLastFrame) {
    struct Case {
        bool lastOnly;
        std::size_t presented;
    };
    // Four frames are run in both cases. Presenting each one gives 4, presenting only the last
    // gives 1.
    for (Case c : {Case{false, 4}, Case{true, 1}}) {
        TestWorld t;
        t.Box("box", {0, 0, 5})->AddComponent<Drifter>();  // every frame looks different
        engine::NullPlatform platform;
        app::LoopSettings settings;
        settings.fixedStep = true;
        settings.frameLimit = 4;
        settings.drawLastFrameOnly = c.lastOnly;
        app::GameLoop loop(t.world, platform, settings);
        loop.Run();
        // Leaving out the drawing must not leave out the frames themselves: the loop still runs
        // four.
        EXPECT_EQ(loop.framesRun(), 4u);
        EXPECT_EQ(platform.framesPresented, c.presented) << (c.lastOnly ? "last frame only" : "every frame");
    }
}
