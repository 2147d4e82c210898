// A won day reaches the disk whole: the level's stars, the day's likes and its
// money are saved together, so a game killed right after the save, or cut off
// at any write of it, keeps all three or none of them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/storage.h"
#include "levelflow/game_menu.h"
#include "levelflow/watch.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "scene_driver.h"

namespace {

constexpr int kLikes = 5;
constexpr int kCustomers = 6;  // 5 likes of 6 customers: 3 stars

// Level 1 won with 5 likes from 6 customers and the goal plus 64 taken.
struct WonLevelOne : SceneDriver {
    int money = 0;
    WonLevelOne() : SceneDriver(1) {
        world.FindWithTag("GeneratePeople")->GetComponent<GeneratePeople>()->OnStop();
        Seconds(3.2f);
    }
    // Ends the day; returns once the won-day board has saved.
    void Win() {
        AccountController* account = GameSattings::AccountController();
        money = GameSattings::LevelData().LevelSalesGoal() + 64;
        account->AddMony(money);
        for (int i = 0; i < kCustomers; ++i) account->AddCustumer();
        for (int i = 0; i < kLikes; ++i) account->AddLike();
        Watch* clock = world.FindWithTag("Watch")->GetComponent<Watch>();
        clock->currentTime = static_cast<float>(clock->timeOut_sec);
        for (int i = 0; i < 600 && Parser::Money == 0; ++i) Frames(1);
    }
};

// What the next start finds in the folder.
struct Found {
    char stars = '?';
    int likes = -1, money = -1;
};
Found NextStart() {
    Parser::ResetForTests();
    engine::KeyValueStore::ResetShared();
    Parser::Load();
    return {Parser::infos.at(0), Parser::Lieks, Parser::Money};
}

TEST(WinSave, AGameKilledRightAfterTheWinsSaveKeepsTheStarsTheLikesAndTheMoney) {
    WonLevelOne day;
    const int goal = GameSattings::LevelData().LevelSalesGoal();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        day.Win();
        // Killed: no quit, no pause, no flush of any kind after the save.
        ::_exit(GameMenu::Instance && GameMenu::Instance->StarsObj ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the won-day board was shown before the kill";
    const Found found = NextStart();
    EXPECT_EQ(found.stars, '3');
    EXPECT_EQ(found.likes, kLikes);
    EXPECT_EQ(found.money, goal + 64);
    EXPECT_EQ(Parser::infos.at(1), '0') << "level 2 is open";
}

TEST(WinSave, AWinCutOffAtAnyWriteOfItsSaveKeepsAllOfItOrNoneOfIt) {
    const engine::WriteStep steps[] = {engine::WriteStep::CreateTemp, engine::WriteStep::Write,
                                       engine::WriteStep::Sync, engine::WriteStep::Rename};
    for (int cut = 0;; ++cut) {
        bool reached = false;
        for (engine::WriteStep at : steps) {
            SCOPED_TRACE("write " + std::to_string(cut) + ", step " + std::to_string(static_cast<int>(at)));
            WonLevelOne day;
            // From that step of that write on, the disk takes nothing: the game died there.
            int write = -1;
            bool dead = false;
            engine::Storage::SetFaultHook([&](engine::WriteStep step, const std::string&) {
                write += step == engine::WriteStep::CreateFolder;
                dead = dead || (write == cut && step == at);
                return dead;
            });
            day.Win();
            engine::Storage::SetFaultHook(nullptr);
            reached = reached || dead;
            const Found found = NextStart();
            const bool whole = found.stars == '3' && found.likes == kLikes && found.money == day.money;
            const bool none = found.stars == '0' && found.likes == 0 && found.money == 0;
            EXPECT_TRUE(whole || none) << "stars " << found.stars << ", likes " << found.likes << ", money "
                                       << found.money;
        }
        if (!reached) {
            EXPECT_GE(cut, 2) << "the save writes the backup copy and the preferences file";
            break;
        }
    }
}

}  // namespace
