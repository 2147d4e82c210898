// Recorded days kept with the tests: each plays back on a fresh stand, serves
// customers and ends in the scene hash written in its file, every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_loop.h"
#include "app/recording.h"
#include "app/scene_hash.h"
#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "day_bot.h"
#include "fresh_run.h"
#include "platform/null/null_platform.h"
#include "progress/account_controller.h"
#include "scene_driver.h"

namespace {

// Plays stored input for a level through the game loop twice, then compares the two final hashes
// with each other and with the one kept in the recording's text. PlayDay is shared by this check
// and by the disabled test that writes the files, so both set up the stand in the same way. A
// replay pointer selects playback; without one, DayBot supplies the input. The level in a kDays
// row picks the file, and level and seed must both match its contents, so a changed row needs a
// new recording.
struct Day {
    int level;
    std::uint32_t seed;
};
void PrintTo(const Day& d, std::ostream* os) { *os << "level " << d.level << ", seed " << d.seed; }

// A day on each kind of menu: hot dogs, burgers, fish, dishes with fries and drinks.
constexpr Day kDays[] = {{1, 101}, {7, 107}, {11, 111}, {21, 121}, {25, 125}, {31, 131}, {41, 141}, {51, 151}};
constexpr int kRecordedFrames = 60 * 60;  // the first minute of the day
// Both written and searched for, so changing this text leaves the hash in existing files unfound.
constexpr const char* kHashLine = "# scene hash at the end: ";

std::string DayFile(int level) {
    // Pads to two digits: level 7 gives day_level07.txt, level 11 gives day_level11.txt.
    return std::string(SNACK_SOURCE_DIR) + "/tests/data/day_level" + (level < 10 ? "0" : "") + std::to_string(level) +
           ".txt";
}

struct Outcome {
    std::string hash;
    int money = 0;
    int customers = 0;
};

// Runs a fresh stand on `level`: from a recording, or played by the bot while
// `record` collects the input.
Outcome PlayDay(int level, std::optional<std::uint32_t> seed, const app::Recording* replay, app::Recorder* record) {
    FreshRun run;
    ScopedDataDir data;
    // This override outlives the call, so it is reset at the end to keep the seed from reaching
    // later tests.
    GeneratePeople::seedOverride = seed;
    Outcome out;
    {
        engine::Log::SetEcho(false);
        engine::World world;
        engine::NullPlatform platform(1280, 720);
        world.SetScreenSize(1280, 720);
        scenes::RegisterGameScenes(world);
        // The clock always reads 0.0, so real time cannot enter the run through it. A replay
        // passes 0 instead of 3600 frames and runs until Frame returns false.
        app::GameLoop loop(world, platform, {true, replay ? 0 : kRecordedFrames}, [] { return 0.0; });
        if (replay) loop.Replay(replay);
        if (record) {
            loop.Record(record, level);
            record->SetSeed(seed);
        }
        EXPECT_TRUE(scenes::StartLevel(world, level));
        DayBot bot(world, platform);
        for (;;) {
            // The bot stays idle in a replay, where its input would mix with the recorded input.
            if (!replay) bot.BeforeFrame();
            if (!loop.Frame()) break;
        }
        out.hash = app::SceneHashText(app::SceneHash(world));
        // Without an account both counts stay 0, which fails the replay test's greater-than-zero
        // checks.
        if (AccountController* account = GameSattings::AccountController()) {
            out.money = account->Mony();
            out.customers = account->CustumersCount();
        }
        loop.Finish();
    }
    GeneratePeople::seedOverride.reset();
    return out;
}

class DayReplays : public ::testing::TestWithParam<Day> {};

TEST_P(DayReplays, EndsInItsSceneHashEveryTime) {
    {
        const Day& d = GetParam();
        app::Recording rec;
        std::string error;
        ASSERT_TRUE(app::LoadRecording(DayFile(d.level), rec, error)) << error;
        ASSERT_EQ(rec.level, d.level);
        ASSERT_EQ(rec.seed, std::optional<std::uint32_t>(d.seed));
        std::ifstream in(DayFile(d.level));
        std::string line, pinned;
        // Matches only at the start of a line; if several lines match, the last one wins.
        while (std::getline(in, line))
            if (line.rfind(kHashLine, 0) == 0) pinned = line.substr(std::string(kHashLine).size());

        const Outcome first = PlayDay(d.level, rec.seed, &rec, nullptr);
        // The second run shares the process with the first, so state leaking between days shows up
        // as a different hash.
        const Outcome second = PlayDay(d.level, rec.seed, &rec, nullptr);
        EXPECT_EQ(first.hash, second.hash);
        EXPECT_EQ(first.hash, pinned);
        EXPECT_GT(first.customers, 0) << "customers came to the counter";
        EXPECT_GT(first.money, 0) << "and some were served and paid";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DayReplays, ::testing::ValuesIn(kDays),
                         [](const ::testing::TestParamInfo<Day>& day) { return "Level" + std::to_string(day.param.level); });

// Writes the recordings above: SNACK_RECORD_DAYS=1 ./snack_tests
// --gtest_also_run_disabled_tests --gtest_filter=DayRecordings.DISABLED_*
TEST(DayRecordings, DISABLED_RecordTheDays) {
    // A second switch besides DISABLED_, so running all disabled tests does not overwrite the
    // stored days.
    if (!std::getenv("SNACK_RECORD_DAYS")) GTEST_SKIP() << "set SNACK_RECORD_DAYS to write the day recordings";
    for (const Day& d : kDays) {
        app::Recorder recorder;
        const Outcome played = PlayDay(d.level, d.seed, nullptr, &recorder);
        const std::string text = app::WriteRecording(recorder.recording());
        std::ofstream out(DayFile(d.level));
        out << "# The first minute of a day on level " << d.level << ", played by the test bot (tests/day_bot.h).\n"
            << kHashLine << played.hash << "\n"
            << text;
        std::printf("level %d: %d customers, %d money, hash %s\n", d.level, played.customers, played.money,
                    played.hash.c_str());
    }
}

}  // namespace
