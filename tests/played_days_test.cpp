// Whole working days played in a window, from the first customer to the board
// at the end (tests/data/played_level*.txt, each with its seed), by a hurried
// player (an xdotool script) that makes everything the level offers and hands
// everything it made to everyone; level 1 is won, the others are lost. Each
// is played back twice on the real counter, each time in a fresh data folder,
// and must end the same way both times, with what the player got out of the
// day still showing.
#include <gtest/gtest.h>

#include <string>

#include "app/game_loop.h"
#include "app/recording.h"
#include "app/scene_hash.h"
#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "levelflow/game_menu.h"
#include "platform/null/null_platform.h"
#include "progress/account_controller.h"
#include "fresh_run.h"
#include "scenes/scenes.h"
#include "temp_data_dir.h"

namespace {

struct DayEnd {
    bool loaded = false;
    int level = 0;
    std::string hash;
    int money = 0;
    int customers = 0;
    bool menuShown = false;
    MenuType menu = MenuType::PauseMenu;
};

// The recorded seed is a setting of the whole run, which the run's reset
// leaves alone: take it back when the day is over, so later tests draw their own.
struct ScopedSeed {
    ~ScopedSeed() { GeneratePeople::seedOverride.reset(); }
};

DayEnd PlayBack(const std::string& file) {
    DayEnd end;
    FreshRun run;
    ScopedDataDir data;
    ScopedSeed seed;
    app::Recording rec;
    std::string error;
    if (!app::LoadRecording(file, rec, error)) {
        ADD_FAILURE() << error;
        return end;
    }
    end.loaded = true;
    end.level = rec.level;
    if (rec.seed) GeneratePeople::seedOverride = *rec.seed;
    else ADD_FAILURE() << file << " carries no seed: its customers would differ from run to run";

    engine::World world;
    engine::Log::SetEcho(false);
    world.SetScreenSize(rec.width, rec.height);
    scenes::RegisterGameScenes(world);
    if (!scenes::StartLevel(world, rec.level)) {
        ADD_FAILURE() << "level " << rec.level << " did not start";
        return end;
    }
    engine::NullPlatform platform;
    app::GameLoop loop(world, platform, {true, 0}, [] { return 0.0; });
    loop.Replay(&rec);
    while (loop.Frame()) {
    }

    end.hash = app::SceneHashText(app::SceneHash(world));
    if (const AccountController* account = GameSattings::AccountController()) {
        end.money = account->Mony();
        end.customers = account->CustumersCount();
    }
    if (const GameMenu* menu = GameMenu::Instance.get()) {
        end.menuShown = menu->isShowLevelMenu;
        end.menu = menu->menuTyte;
    }
    loop.Finish();
    return end;
}

TEST(PlayedDays, EachRecordedDayEndsTheSameWayTwiceWithItsTakingsAndItsBoard) {
    struct Case {
        const char* file;
        int level;
        MenuType board;  // the day's end as it was played: not enough sales, or well done
    };
    const Case cases[] = {
        {"played_level01.txt", 1, MenuType::NextLevelMenu},
        {"played_level07.txt", 7, MenuType::GameOverMenu},
        {"played_level11.txt", 11, MenuType::GameOverMenu},
        {"played_level21.txt", 21, MenuType::GameOverMenu},
        {"played_level25.txt", 25, MenuType::GameOverMenu},
        {"played_level31.txt", 31, MenuType::GameOverMenu},
        {"played_level41.txt", 41, MenuType::GameOverMenu},
        {"played_level51.txt", 51, MenuType::GameOverMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = std::string(SNACK_SOURCE_DIR) + "/tests/data/" + c.file;
        const DayEnd first = PlayBack(file);
        const DayEnd second = PlayBack(file);
        ASSERT_TRUE(first.loaded && second.loaded);
        EXPECT_EQ(first.level, c.level);
        EXPECT_EQ(first.hash, second.hash) << "a replay must end in the same scene every time";
        EXPECT_EQ(first.money, second.money);
        EXPECT_GT(first.money, 0) << "customers were served, paid, and the player collected the money";
        EXPECT_GE(first.customers, 1) << "customers came to the counter";
        EXPECT_TRUE(first.menuShown) << "the day ended";
        EXPECT_EQ(static_cast<int>(first.menu), static_cast<int>(c.board)) << "1: not enough sales, 2: well done";
    }
}

}  // namespace
