// The tutorial played by the game's own player, who sees only the screen and
// plays through the pointer: on level 1 every step's hint comes in order, each
// with its arrow where the step has one, and the day is won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay_run.h"
#include "app/game_loop.h"
#include "autoplay/profile.h"
#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "fresh_run.h"
#include "platform/null/null_platform.h"
#include "presentation/font_my.h"
#include "progress/account_controller.h"
#include "scenes/scenes.h"
#include "temp_data_dir.h"
#include "tutorial/training.h"

namespace {

// One stretch of unchanged hint text, however many frames it lasted; an empty hint is a stretch of
// its own.
struct Shown {
    std::string hint;
    bool arrow = false;  // an arrow was up at some frame while the hint was
};

TEST(TutorialAutoplay, EveryStepOfLevelOneComesInOrderWithItsArrowAndTheDayIsWon) {
    for (std::uint32_t seed : {3u, 17u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FreshRun run;
        ScopedDataDir data;
        GeneratePeople::seedOverride = seed;
        // The results are declared outside the block below because they are read after the world
        // in it has been destroyed.
        std::vector<Shown> shown;
        bool won = false;
        {
            engine::Log::SetEcho(false);
            engine::World world;
            engine::NullPlatform platform(1280, 720);
            world.SetScreenSize(1280, 720);
            scenes::RegisterGameScenes(world);
            app::AutoplayPlatform autoplayer(platform, world, *autoplay::FindProfile("skilled"));
            // The time limit divided by the frame time gives a whole number of frames, with any
            // fraction dropped.
            app::GameLoop loop(world, autoplayer, {true, static_cast<int>(app::kAutoplayDayLimit / app::kFixedFrameTime)},
                               [] { return 0.0; });
            ASSERT_TRUE(scenes::StartLevel(world, 1));
            Training* training = world.FindObjectOfType<Training>();
            ASSERT_NE(training, nullptr);
            std::string last;
            // The day is tested first, so no further frame runs once it is over.
            while (!app::DayOver() && loop.Frame()) {
                const FontMy* label = training->_currentFont.get();
                // Text or label gone reads as an empty hint, so the gap between two hints is
                // noticed too.
                const std::string now = training->_currentText && label ? label->Str : std::string();
                // Since `last` starts empty, the quiet frames before the first hint add nothing.
                // "Wait" for 100 frames, then nothing, then "Wait" again would give three entries.
                if (now != last) shown.push_back({now, false});
                last = now;
                // This runs after the push, so an arrow counts for the hint of the same frame. The
                // flag is never cleared: one frame with an arrow during "Wait" is enough to fail
                // that step.
                if (!shown.empty() && training->_currentArrow) shown.back().arrow = true;
            }
            // A loop that ended with the day unfinished counts as not won, whatever was earned.
            won = app::DayOver() && GameSattings::AccountController() &&
                  GameSattings::AccountController()->Mony() >= GameSattings::LevelData().LevelSalesGoal();
            loop.Finish();
        }
        GeneratePeople::seedOverride.reset();

        const Shown expected[] = {{"Click on the roll", true},
                                  {"Click on the sausage", true},
                                  {"Wait", false},
                                  {"Drag on the sausage roll", true},
                                  {"Drag the HotDog on the client", true},
                                  {"Take the money", true},
                                  {"", false}};
        // Stops the test here if entries are missing, since the loop below indexes `shown` up to
        // this length.
        ASSERT_GE(shown.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(shown[i].hint, expected[i].hint) << "step " << i;
            // The closing empty entry must be there, but its arrow is not compared.
            if (!expected[i].hint.empty()) {
                EXPECT_EQ(shown[i].arrow, expected[i].arrow) << expected[i].hint;
            }
        }
        // Afterwards only the money reminder speaks.
        for (std::size_t i = std::size(expected); i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].hint.empty() || shown[i].hint == "Take the money") << shown[i].hint;
        EXPECT_TRUE(won) << "the player who followed the tutorial wins the first day";
    }
}

}  // namespace
