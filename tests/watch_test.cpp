// The level clock: the start event, the hands, blinking and the end of the day.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "levelflow/game_menu.h"
#include "levelflow/watch.h"
#include "progress/account_controller.h"
#include "test_world.h"

namespace {

// Angle about z in degrees, from a rotation made of z turns only.
float ZDegrees(const engine::GameObject& o) {
    // A turn by a about z has q.z = sin(a/2) and q.w = cos(a/2), so atan2 gives half the angle and
    // the result is doubled. A turn of -72 degrees has z = -0.588 and w = 0.809: atan2 gives -36,
    // doubled -72. The result says nothing useful once x or y turns are mixed in.
    const engine::Quat q = o.localRotation;
    return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
}

// One level with a menu and, after MakeClock, a clock. The fixture inherits it for single tests,
// while the table tests build one per case, so that money, time and menus of one case do not reach
// the next.
struct DayWorld {
    std::vector<std::string> log;  // outlives the world, whose objects write to it
    TestWorld t;
    Watch* watch = nullptr;
    GameMenu* menu = nullptr;
    engine::GameObject* hour = nullptr;
    engine::GameObject* minute = nullptr;

    DayWorld() {
        GameSattings::SetLevel(1);
        GameSattings::accountController = std::make_shared<AccountController>();
        // isStop is static and a finished day leaves it true, so each new world must clear it
        // before its clock runs.
        GameSattings::isStop = false;
        engine::GameObject* m = t.world.CreateObject("GameMenu");
        m->tag = "_GameMenu";
        menu = m->AddComponent<GameMenu>();
    }
    // The controller is held in a static pointer and would otherwise outlive the test with its
    // money. This body runs before the members are destroyed, so the controller is released ahead
    // of the world.
    ~DayWorld() { GameSattings::accountController.reset(); }

    // A clock with the scene value `sceneDay`, a face named "Watch" and two hands.
    void MakeClock(int sceneDay = 60) {
        engine::GameObject* o = t.world.CreateObject("Clock");
        o->tag = "Watch";
        t.world.CreateObject("Watch", o)->AddComponent<engine::MeshRenderer>();
        hour = t.world.CreateObject("Hour", o);
        minute = t.world.CreateObject("Minute", o);
        watch = o->AddComponent<Watch>();
        // These fields are set after AddComponent but before the first frame, which is when the
        // clock starts and takes up the scene's values.
        watch->timeOut_sec = sceneDay;
        watch->HourStrelka = hour->ref();
        watch->MinStrelka = minute->ref();
    }
};

struct Day : ::testing::Test, DayWorld {};

TEST_F(Day, TheStartEventComesOnTheFirstStepPastThreeSecondsAndOnlyOnce) {
    MakeClock();
    int starts = 0;
    watch->OnStartGame.Add([&] { ++starts; });
    t.Frames(7, 0.5f);  // the seventh step begins at exactly 3.0 s
    EXPECT_EQ(starts, 0);
    t.Frame(0.5f);
    EXPECT_EQ(starts, 1);
    // 150 s more, which runs past the end of the 120 s day: not even that raises the start event
    // again.
    t.Frames(300, 0.5f);
    EXPECT_EQ(starts, 1);
}

TEST(DayClock, HandsTurnClockwiseAtTheDialRate) {
    struct Case {
        int sceneDay;
        float hourPerSecond, minutePerSecond, blinkFrom;
    };
    // The scene value sets the speed of the hands: 360/60 = 6 and 360/120 = 3 degrees a second for
    // the hour hand, and 12 times that for the minute hand. The sign is negative because clockwise
    // is a negative turn about z.
    for (const Case c : {Case{60, -6, -72, 120}, Case{120, -3, -36, 95}}) {
        SCOPED_TRACE(c.sceneDay);
        DayWorld d;
        TestWorld& t = d.t;
        d.MakeClock(c.sceneDay);
        Watch* watch = d.watch;
        t.Frame(0);  // starts the clock
        // Four steps of 0.25 s make one second, so the angles reached are the rates themselves.
        // Even -72 is far from the half turn where ZDegrees would wrap.
        t.Frames(4, 0.25f);
        EXPECT_NEAR(ZDegrees(*d.hour), c.hourPerSecond, 0.01f);
        EXPECT_NEAR(ZDegrees(*d.minute), c.minutePerSecond, 0.1f);
        // The day lasts 120 s whatever the scene value was; time15Proc still differs, 0 in the
        // first case and 25 in the second.
        EXPECT_EQ(watch->timeOut_sec, 120);
        EXPECT_FLOAT_EQ(static_cast<float>(watch->timeOut_sec) - watch->time15Proc, c.blinkFrom);

        auto* face = watch->gameObject().FindChild("Watch")->GetComponent<engine::MeshRenderer>();
        const engine::MaterialRef normal = engine::MakeMaterial("face", nullptr);
        const engine::MaterialRef other = engine::MakeMaterial("blink", nullptr);
        face->SetSharedMaterial(normal);
        watch->WatchMaterial = other;
        // One second before the blinking: three steps end 0.25 s short of it, three more end 0.5 s
        // past it. The face must then show the other look, so an even number of swaps would fail.
        watch->currentTime = c.blinkFrom - 1;
        t.Frames(3, 0.25f);
        EXPECT_EQ(face->sharedMaterial(), normal) << "no blinking before the last part of the day";
        t.Frames(3, 0.25f);
        EXPECT_EQ(face->sharedMaterial(), other);
        EXPECT_EQ(watch->WatchMaterial, normal) << "the two looks swap";
    }
}

TEST(DayEnd, TheDayIsWonAtExactlyTheGoalAndLostOneBelow) {
    GameSattings::SetLevel(1);
    const int goal = GameSattings::LevelData().LevelSalesGoal();
    for (const auto& [money, shown] : {std::pair{goal, MenuType::NextLevelMenu}, std::pair{goal - 1, MenuType::GameOverMenu}}) {
        SCOPED_TRACE(money);
        DayWorld d;
        TestWorld& t = d.t;
        GameMenu* menu = d.menu;
        d.MakeClock();
        // The account was made new by this case's DayWorld, so the money is the whole of the day's
        // takings.
        GameSattings::accountController->AddMony(money);
        t.Frame(0);
        t.Frames(240, 0.5f);  // 120 s of day
        EXPECT_FALSE(GameSattings::isStop);
        t.Frame(0.5f);
        EXPECT_TRUE(GameSattings::isStop) << "the time is up";
        // The step that ended the day counts too: 0.5 + 6 x 0.5 = 3.5 s here, and the next step
        // makes 4.
        t.Frames(6, 0.5f);  // the 4 s with every stop point free, gathered from the first step after
        EXPECT_FALSE(menu->isShowLevelMenu);
        t.Frame(0.5f);
        EXPECT_TRUE(menu->isShowLevelMenu);
        EXPECT_EQ(menu->menuTyte, shown);
        t.Frame(0);
        EXPECT_EQ(t.world.FindWithTag("Watch"), nullptr) << "the day-end menus take the clock away";
    }
}

TEST_F(Day, WhenTheTimeIsUpTheSpawnerStopsAndTheDayWaitsForEveryStopPoint) {
    engine::GameObject* spawnerObject = t.world.CreateObject("Spawner");
    spawnerObject->tag = "GeneratePeople";
    auto* spawner = spawnerObject->AddComponent<GeneratePeople>();
    PointStopInfo* points[2];
    for (PointStopInfo*& p : points) {
        engine::GameObject* o = t.world.CreateObject("Stop point");
        o->tag = "PointStop";
        p = o->AddComponent<PointStopInfo>();
    }
    // It has the tag but no PointStopInfo, so it lands in PointsStop, which makes the count below
    // 3, and must not hold up the end of the day.
    t.world.CreateObject("Not a stop point")->tag = "PointStop";  // skipped
    MakeClock();
    t.Frame(0);
    points[1]->isLoced = true;  // a customer still walking in
    t.Frames(240, 0.5f);
    EXPECT_FALSE(spawner->stop);
    t.Frame(0.5f);
    EXPECT_TRUE(spawner->stop);
    EXPECT_EQ(watch->PointsStop.size(), 3u);
    // 10 s, well over the 4 s needed, so a wait that ignored the taken point would have ended.
    t.Frames(20, 0.5f);
    EXPECT_EQ(watch->CurrTimeGameEnd, 0) << "the wait is held while a stop point is taken";
    points[1]->isLoced = false;
    t.Frames(5, 0.5f);
    points[0]->isLoced = true;  // 2.5 s gathered, then another customer holds the counter
    t.Frames(20, 0.5f);
    EXPECT_FLOAT_EQ(watch->CurrTimeGameEnd, 2.5f);
    EXPECT_FALSE(menu->isShowLevelMenu);
    points[0]->isLoced = false;
    // 2.5 s kept from before plus 2 x 0.5 make 3.5 s, still short; the next step reaches 4.
    t.Frames(2, 0.5f);
    EXPECT_FALSE(menu->isShowLevelMenu);
    t.Frame(0.5f);
    EXPECT_TRUE(menu->isShowLevelMenu) << "the 4 s are gathered in pieces, never reset";
}

TEST_F(Day, TheClockSitsInTheTopRightCornerAndMeasuresTheButtons) {
    MakeClock();
    engine::GameObject* point = t.world.CreateObject("ButtonPoint", &watch->gameObject());
    point->localPosition = {0, -270, 0};  // the bottom of the face
    watch->ButtonPoint = point->ref();
    watch->Wotch = watch->gameObject().ref();
    // Called directly, with no frame run, so both references must be set by now.
    watch->SetPosition();
    EXPECT_EQ(watch->gameObject().position(), (engine::Vec3{640, 360, 18.9f}));
    // The distance from the clock down to ButtonPoint. The pause size builds on it: 270 holds two
    // whole hundreds, the remaining 70 adds nothing, and 2 x 66.5 = 133.
    EXPECT_EQ(GameMenu::sizeButtonGame, 270);
    EXPECT_EQ(GameMenu::sizeButtonPause, 270 + 133) << "two whole hundreds of 66.5";
}

}  // namespace
