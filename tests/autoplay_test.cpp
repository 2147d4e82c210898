// The game's own player: it wins the first days, its summary is the day's own
// account, its days replay to the same hash, and it never holds a day up.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/autoplay_run.h"
#include "app/game_loop.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/run.h"
#include "app/scene_hash.h"
#include "autoplay/player.h"
#include "autoplay/profile.h"
#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "fresh_run.h"
#include "levelflow/game_menu.h"
#include "levelflow/results.h"
#include "platform/null/null_platform.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "scenes/scenes.h"
#include "menu_buttons.h"
#include "temp_data_dir.h"

namespace {

// Numbers start at -1, a value no real count or rating has, so a step that never ran shows up as a
// mismatch instead of passing as a plausible zero.
struct Played {
    app::DaySummary summary;
    std::string hash;
    int accountMoney = -1, accountCustomers = -1, accountLikes = -1;
    int savedStars = -1;  // read back from the progress file after the day
};

// One autoplay day on a fresh stand, headless with the null backend; `record`
// collects its input when given.
Played PlayAutoplay(int level, std::uint32_t seed, const autoplay::Profile& profile, app::Recorder* record = nullptr,
                    int frameLimit = static_cast<int>(app::kAutoplayDayLimit / app::kFixedFrameTime)) {
    // Both of these are declared outside the inner block, so they outlive the world and are still
    // in force when the progress file is read back further down.
    FreshRun run;
    ScopedDataDir data;
    // The override is static, so it is shared by every test in the process. It has to be set
    // before StartLevel, so the day starts with this seed, and cleared before returning, or the
    // next test would inherit it.
    GeneratePeople::seedOverride = seed;
    Played out;
    {
        engine::Log::SetEcho(false);
        engine::World world;
        engine::NullPlatform platform(1280, 720);
        world.SetScreenSize(1280, 720);
        scenes::RegisterGameScenes(world);
        app::AutoplayPlatform autoplayer(platform, world, profile);
        // The time source returns a constant, so no wall-clock time gets into the run. The loop
        // drives the autoplayer, which wraps the null platform, and the default frame limit is the
        // day limit divided by the length of one frame.
        app::GameLoop loop(world, autoplayer, {true, frameLimit}, [] { return 0.0; });
        // Recording is attached before the level starts, so the first frame is already covered.
        // Record receives only the level; the seed has to be handed over separately, or a replay
        // could not bring back the same customers.
        if (record) {
            loop.Record(record, level);
            record->SetSeed(seed);
        }
        // This is EXPECT and not ASSERT because the function returns a value, and gtest's fatal
        // assertions only compile in functions returning void.
        EXPECT_TRUE(scenes::StartLevel(world, level));
        out.summary = app::PlayDay(loop, autoplayer.player(), level, seed);
        // The hash and the account are read inside the block, while the world that holds the
        // finished day still exists.
        out.hash = app::SceneHashText(app::SceneHash(world));
        if (AccountController* account = GameSattings::AccountController()) {
            out.accountMoney = account->Mony();
            out.accountCustomers = account->CustumersCount();
            out.accountLikes = account->LiksCount();
        }
    }
    // What the progress file holds now.
    Parser::ResetForTests();
    // Loading after the reset, with the world already gone, makes the rating below come from what
    // the day wrote out and not from values left in memory.
    Parser::Load();
    // Levels count from 1 and infos from 0, so level 1 reads infos[0]. If infos is too short for
    // the level, savedStars keeps its -1.
    if (static_cast<std::size_t>(level) <= Parser::infos.size()) {
        const char c = Parser::infos[static_cast<std::size_t>(level - 1)];
        // A digit character becomes its number, so '2' gives 2. Every character outside '0' to '3'
        // gives -1, which cannot equal a real rating.
        out.savedStars = c >= '0' && c <= '3' ? c - '0' : -1;
    }
    GeneratePeople::seedOverride.reset();
    return out;
}

// Repeats the setup of PlayAutoplay, but takes seed, screen size and level from the recording. The
// two must stay in step: a difference in how the world is prepared would change the hash even with
// identical input.
std::string ReplayHash(const app::Recording& rec) {
    FreshRun run;
    ScopedDataDir data;
    GeneratePeople::seedOverride = rec.seed;
    std::string hash;
    {
        engine::Log::SetEcho(false);
        engine::World world;
        engine::NullPlatform platform(rec.width, rec.height);
        world.SetScreenSize(rec.width, rec.height);
        scenes::RegisterGameScenes(world);
        // The bare null platform goes in here, with no autoplayer around it, so the input can come
        // only from the recording.
        app::GameLoop loop(world, platform, {true, 0}, [] { return 0.0; });
        loop.Replay(&rec);
        EXPECT_TRUE(scenes::StartLevel(world, rec.level));
        // The body is empty because Frame does all the work; the loop ends when it returns false.
        while (loop.Frame()) {
        }
        hash = app::SceneHashText(app::SceneHash(world));
        loop.Finish();
    }
    GeneratePeople::seedOverride.reset();
    return hash;
}

// Returns a reference to the shared profile. Tests that need another reaction or hold time copy it
// into a local Profile first, so the others keep playing with the unchanged values.
const autoplay::Profile& Skilled() { return *autoplay::FindProfile("skilled"); }

}  // namespace

TEST(Autoplay, SkilledWinsTheFirstDayAndItsSummaryIsTheDaysAccount) {
    // Two seeds give two different sets of customers, so a win does not hang on one lucky day. The
    // seed is printed on failure because the loop hides which pass it was.
    for (std::uint32_t seed : {1u, 2u}) {
        const Played p = PlayAutoplay(1, seed, Skilled());
        const app::DaySummary& s = p.summary;
        EXPECT_TRUE(s.finished) << "seed " << seed;
        EXPECT_TRUE(s.won) << "seed " << seed << ": " << s.takings << " of " << s.goal;
        EXPECT_EQ(s.goal, 150);
        // The summary's figures are compared with the game's own account, read separately in
        // PlayAutoplay, so an error in the player's tally cannot confirm itself.
        EXPECT_EQ(s.takings, p.accountMoney);
        EXPECT_EQ(s.customers, p.accountCustomers);
        EXPECT_EQ(s.likes, p.accountLikes);
        EXPECT_GE(s.takings, s.goal);
        EXPECT_LE(s.served, s.customers);
        EXPECT_LE(s.likes, s.perfect) << "a like comes only from a perfect order";
        EXPECT_GT(s.served, 0);
        // The rating is checked from two sides: worked out again from customers and likes, and
        // read back from the saved progress. Agreement on one side alone would miss a day that is
        // rated correctly but saved wrongly.
        EXPECT_EQ(s.stars, NumberController::Stars(s.customers, s.likes)) << "the day's rating";
        EXPECT_EQ(s.stars, p.savedStars) << "and what the progress file holds";
        EXPECT_GT(s.busySeconds, 0);
        EXPECT_LT(s.busySeconds, s.seconds) << "one finger is not busy all the time";
    }
}

TEST(Autoplay, RecordedDayReplaysToTheSameHash) {
    // A day with burgers, sauces, salad, drinks and fries.
    app::Recorder recorder;
    const Played p = PlayAutoplay(35, 5, Skilled(), &recorder);
    // Fatal checks, because an unfinished day or one with nobody served could replay to the same
    // hash without proving much.
    ASSERT_TRUE(p.summary.finished);
    ASSERT_GT(p.summary.served, 0);
    // Through the file, as `--record` and `--replay` do.
    const app::RecordingParse parsed = app::ParseRecording(app::WriteRecording(recorder.recording()));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const app::Recording& back = parsed.recording;
    // The seed is optional in a recording, so it is compared as an optional: a seed lost on the
    // way through the text fails here and not later as a puzzling hash difference.
    EXPECT_EQ(back.seed, std::optional<std::uint32_t>(5));
    // The replay uses the parsed copy, not the recorder's own data, so whatever the text form
    // drops or rounds would show up as a different hash.
    EXPECT_EQ(ReplayHash(back), p.hash);
}

TEST(Autoplay, SameSeedAndProfileGiveTheSameDay) {
    const Played a = PlayAutoplay(11, 9, Skilled());
    const Played b = PlayAutoplay(11, 9, Skilled());
    // The hash covers the state of the world and the summary text covers the day's result, so both
    // have to repeat.
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(app::SummaryText(a.summary), app::SummaryText(b.summary));
}

TEST(Autoplay, APlayerWhoNeverActsDoesNotHoldTheDayUp) {
    // Reacts only after the day: every customer gives up, the day ends lost.
    autoplay::Profile asleep = Skilled();
    asleep.name = "asleep";
    // A delay this long outlasts the day, so the player never gets to its first action. Only this
    // copy of the skilled profile is changed.
    asleep.reaction = 1e6f;
    const Played p = PlayAutoplay(1, 3, asleep);
    EXPECT_TRUE(p.summary.finished);
    EXPECT_FALSE(p.summary.won);
    EXPECT_EQ(p.summary.takings, 0);
    EXPECT_EQ(p.summary.served, 0);
    EXPECT_EQ(p.summary.stars, 0);
    // Customers are counted even when nobody serves them. Without this check a day to which no one
    // came would also give zero takings and zero stars.
    EXPECT_GT(p.summary.customers, 0);
}

TEST(Autoplay, ADayCutShortAtTheLimitSaysSo) {
    // Level and seed match the sleeping player's day above, but the cap of 600 frames stops the
    // run long before the day can end. The nullptr only fills the recorder's place.
    const Played p = PlayAutoplay(1, 3, Skilled(), nullptr, 600);
    EXPECT_FALSE(p.summary.finished);
    EXPECT_FALSE(p.summary.won);
    EXPECT_NE(app::SummaryText(p.summary).find("not over"), std::string::npos);
}

// In a window the real pointer goes through the autoplay's platform: the
// first real press takes over from the player, so the day's board answers a
// person's click once the player is done, and a click during the day stops it.
TEST(Autoplay, ARealPressTakesOverFromThePlayer) {
    // The setup is written out here instead of calling PlayAutoplay, because the test has to push
    // events into the window and question the autoplayer between frames.
    FreshRun run;
    ScopedDataDir data;
    GeneratePeople::seedOverride = 1;
    {
        engine::Log::SetEcho(false);
        engine::World world;
        engine::NullPlatform window(1280, 720);
        world.SetScreenSize(1280, 720);
        scenes::RegisterGameScenes(world);
        app::AutoplayPlatform autoplayer(window, world, Skilled());
        app::GameLoop loop(world, autoplayer, {true, 0}, [] { return 0.0; });
        ASSERT_TRUE(scenes::StartLevel(world, 1));
        const int dayFrames = static_cast<int>(app::kAutoplayDayLimit / app::kFixedFrameTime);
        // The frame count is bounded, so a player that never ends the day makes the next assertion
        // fail instead of hanging the test. The loop itself has a limit of 0 and is expected to
        // keep running.
        for (int i = 0; i < dayFrames && !app::DayOver(); ++i) ASSERT_TRUE(loop.Frame());
        ASSERT_TRUE(app::DayOver()) << "the player ends the day";
        ASSERT_TRUE(GameMenu::Instance && GameMenu::Instance->menuTyte == MenuType::NextLevelMenu);
        // A few idle frames on the board show that the end of the day alone does not hand control
        // back; only a real press does.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(loop.Frame());
        EXPECT_FALSE(autoplayer.handedBack());

        // A person clicks the board's Retry button.
        const std::optional<engine::Vec2> retry = MenuButtonPoint(world, GameMenu::Action::Retry);
        ASSERT_TRUE(retry) << "the won board has Retry";
        const engine::Vec2 at = *retry;
        // Move and Down arrive in one frame and Up in a later one, as with a real click. Control
        // must already have changed hands after the press, before the release that completes the
        // click.
        window.Push(engine::InputEvent::MakePointer(engine::PointerEvent::Kind::Move, at));
        window.Push(engine::InputEvent::MakePointer(engine::PointerEvent::Kind::Down, at));
        ASSERT_TRUE(loop.Frame());
        EXPECT_TRUE(autoplayer.handedBack());
        window.Push(engine::InputEvent::MakePointer(engine::PointerEvent::Kind::Up, at));
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(loop.Frame());
        EXPECT_FALSE(app::DayOver()) << "Retry took the board away";
        EXPECT_EQ(GameSattings::Level(), 1);

        // The day starts again; the player does not come back into it.
        const int moves = autoplayer.player().tally().moves;
        for (int i = 0; i < static_cast<int>(20 / app::kFixedFrameTime); ++i) ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(autoplayer.player().tally().moves, moves);
        loop.Finish();
    }
    GeneratePeople::seedOverride.reset();
}

// Polls the platform directly instead of running a GameLoop, because the exact events and their
// order are what is being checked.
TEST(Autoplay, APressDuringTheDayLiftsThePlayersFinger) {
    // A player that holds its finger down for good: the press lifts it first.
    autoplay::Profile holder = Skilled();
    holder.tapHold = 1e6f;
    FreshRun run;
    ScopedDataDir data;
    GeneratePeople::seedOverride = 2;
    engine::Log::SetEcho(false);
    engine::World world;
    engine::NullPlatform window(1280, 720);
    world.SetScreenSize(1280, 720);
    scenes::RegisterGameScenes(world);
    app::AutoplayPlatform autoplayer(window, world, holder);
    std::vector<engine::InputEvent> out;
    ASSERT_TRUE(scenes::StartLevel(world, 1));
    bool down = false;
    // Each pass polls first and then steps the world, so the day moves on until there is something
    // to press. The events are only looked at, not passed to the world, and 3600 passes is the
    // bound.
    for (int i = 0; i < 60 * 60 && !down; ++i) {
        out.clear();
        autoplayer.PollEvents(out);
        for (const engine::InputEvent& e : out) down = down || e.pointer.kind == engine::PointerEvent::Kind::Down;
        world.Step(app::kFixedFrameTime);
    }
    ASSERT_TRUE(down) << "the player pressed something";
    const engine::Vec2 at{5, 5};
    window.Push(engine::InputEvent::MakePointer(engine::PointerEvent::Kind::Down, at));
    out.clear();
    autoplayer.PollEvents(out);
    // Exactly two events: the lift, then the person's press. In the other order the game would see
    // a second press while the first was still down, and then a release that ends the person's
    // press. The x coordinate shows that the second event is the pushed one.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].pointer.kind, engine::PointerEvent::Kind::Up) << "the player's finger comes off";
    EXPECT_EQ(out[1].pointer.kind, engine::PointerEvent::Kind::Down);
    EXPECT_EQ(out[1].pointer.screen.x, at.x);
    GeneratePeople::seedOverride.reset();
}

TEST(AutoplaySummary, ReadsBackWhatItWrites) {
    app::DaySummary s;
    s.level = 41;
    // This seed is larger than 2147483647, the top of a signed 32-bit integer, but still fits in
    // an unsigned one, so reading it back as a signed number would fail.
    s.seed = 4000000000u;
    s.profile = "casual";
    s.finished = true;
    s.customers = 17;
    s.served = 12;
    s.perfect = 9;
    s.takings = 612;
    s.goal = 610;
    s.won = true;
    s.stars = 2;
    s.likes = 8;
    s.busySeconds = 61.3;
    s.seconds = 150.2;
    app::DaySummary r;
    // The summary is placed between unrelated lines, since the parser has to find it within a
    // program's whole output.
    ASSERT_TRUE(app::ParseSummary("some log line\n" + app::SummaryText(s) + "snackstand: ran 9000 frames\n", r));
    // Comparing the two texts covers everything SummaryText writes, and avoids comparing fractions
    // such as 61.3 directly after rounding.
    EXPECT_EQ(app::SummaryText(r), app::SummaryText(s));
    EXPECT_EQ(r.level, 41);
    EXPECT_EQ(r.seed, 4000000000u);
    EXPECT_EQ(r.takings, 612);
    EXPECT_TRUE(r.won);

    const std::string text = app::SummaryText(s);
    // Refused inputs are an empty text, a single line, a summary cut off before its "won" part,
    // and one with a letter inside a number. The last turns 612 into 6x2; the goal is 610, so the
    // search cannot hit that instead.
    for (const std::string& bad : {std::string(), std::string("takings 5\n"),
                                   text.substr(0, text.find("  won")),  // cut short
                                   [&] {
                                       std::string t = text;
                                       t.replace(t.find("612"), 3, "6x2");
                                       return t;
                                   }()})
        EXPECT_FALSE(app::ParseSummary(bad, r)) << bad;
}

TEST(AutoplayOptions, ProfilesAndBadCombinationsAreRefusedClearly) {
    struct Case {
        const char* line;
        bool ok;
        const char* profileOrError;  // the profile chosen, or a piece of the message
    };
    // Autoplay with replay is listed in both orders, because the refusal must not depend on which
    // option comes first. The ranges 0-3 and 50-52 each step over one end of the allowed levels.
    const Case cases[] = {
        {"--autoplay --level 3", true, "skilled"},
        {"--autoplay=casual --headless", true, "casual"},
        {"--autoplay=fast", true, "fast"},
        {"--autoplay=expert", false, "casual, skilled, fast"},
        {"--autoplay --replay day.txt", false, "--autoplay and --replay"},
        {"--replay day.txt --autoplay=fast", false, "--autoplay and --replay"},
        {"balance --seeds 0", false, "--seeds 0 is out of range"},
        {"balance --levels 0-3", false, "levels go from 1 to 51"},
        {"balance --levels 50-52", false, "levels go from 1 to 51"},
        {"balance --levels 9-3", false, "the first one first"},
        {"balance --levels x", false, "a range of levels"},
        {"balance --profile lazy", false, "no such profile"},
        {"balance --level 3", false, "takes only"},
        {"--seeds 3", false, "one of the balance report's"},
        {"progress --out d", false, "one of the balance report's"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        // Splits the line at whitespace, much as a shell does, so an option and its value arrive
        // as separate arguments unless joined by an equals sign.
        std::istringstream in(c.line);
        for (std::string w; in >> w;) args.push_back(w);
        const app::ParseResult r = app::ParseOptions(args);
        ASSERT_EQ(r.ok, c.ok) << c.line << ": " << r.error;
        // For an accepted line the third column must equal the chosen profile; for a refused one
        // it only has to appear somewhere in the message, so the wording around it may change.
        if (c.ok) EXPECT_EQ(r.options.autoplay, c.profileOrError) << c.line;
        else EXPECT_NE(r.error.find(c.profileOrError), std::string::npos) << c.line << ": " << r.error;
    }
    // Mixes the two spellings, "--seeds=2" and "--levels 7-9", so both ways of giving a value are
    // covered in one accepted command.
    const app::ParseResult b = app::ParseOptions({"balance", "--levels", "7-9", "--seeds=2", "--profile", "fast",
                                                  "--out", "report", "--jobs", "3"});
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.options.command, app::Command::Balance);
    EXPECT_EQ(b.options.balance.firstLevel, 7);
    EXPECT_EQ(b.options.balance.lastLevel, 9);
    EXPECT_EQ(b.options.balance.seeds, 2);
    EXPECT_EQ(b.options.balance.profiles, std::vector<std::string>{"fast"});
    EXPECT_EQ(b.options.balance.out, "report");
    EXPECT_EQ(b.options.balance.jobs, 3);
}

TEST(AutoplayOptions, AutoplayWithAReplayExitsWithTheUsageCode) {
    std::ostringstream out, err;
    EXPECT_EQ(app::RunMain({"--autoplay", "--replay", "day.txt"}, out, err), app::kExitUsage);
    EXPECT_NE(err.str().find("--autoplay and --replay can't be used together"), std::string::npos) << err.str();
}
