// A working day in the real gameplay scene, played through the pointer: the
// start card, the pause menu, the end of the day and the flow between levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_sattings.h"
#include "core/services.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/render.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/on_pause.h"
#include "kitchen/point_info.h"
#include "kitchen/prefabs_food.h"
#include "levelflow/game_menu.h"
#include "levelflow/results.h"
#include "presentation/font_my.h"
#include "levelflow/watch.h"
#include "menus/start_menu.h"
#include "platform/null/null_platform.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "fresh_run.h"
#include "scene_driver.h"

namespace {

using Action = GameMenu::Action;

// A day without customers: the flow tests are about the menus, and a customer
// at the counter would hold the end of the day.
struct Day : SceneDriver {
    explicit Day(int level, int width = 1280, int height = 720) : SceneDriver(level, width, height) {
        if (engine::GameObject* o = world.FindWithTag("GeneratePeople"))
            if (auto* spawner = o->GetComponent<GeneratePeople>()) spawner->OnStop();
    }

    // Looked up on each call because Retry and Next replace the scene and its menu; a pointer kept
    // across a reload would be stale.
    GameMenu* Menu() const { return GameMenu::Instance.get(); }
    // Null once the day has ended, since the Watch leaves the scene then. EndDay therefore needs a
    // day that is still running.
    Watch* Clock() const {
        engine::GameObject* o = world.FindWithTag("Watch");
        return o ? o->GetComponent<Watch>() : nullptr;
    }
    // Asks the menu for its button layout at the current screen size, so it tells which buttons
    // are offered, not what is painted.
    bool Drawn(Action a) const {
        for (const GameMenu::Button& b : Menu()->ButtonsFor(world.screenWidth(), world.screenHeight()))
            if (b.action == a) return true;
        return false;
    }
    // Past the start card.
    void Start() { Seconds(3.2f); }
    // Ends the day with `money` taken: the time runs out, every stop point is
    // free, and the day closes 4 s later.
    void EndDay(int money) {
        // The money goes in before the time runs out, so it is already counted when the day closes
        // and is judged against the goal.
        GameSattings::AccountController()->AddMony(money);
        Clock()->currentTime = static_cast<float>(Clock()->timeOut_sec);
        Seconds(4.2f);
    }
};

// Checks both sides of the card's life: goal text and no Pause button while it is up, then card
// object and dimming gone and Pause offered after Start().
TEST(DayFlow, TheStartCardShowsTheLevelUntilTheClockStartsTheDay) {
    Day day(2);
    ASSERT_NE(day.Menu(), nullptr);
    EXPECT_TRUE(day.Menu()->isShowStartInfo);
    engine::GameObject* card = day.world.FindByName("StartLevel");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->FindChild("Gold")->GetComponent<FontMy>()->Str,
              "Gold: " + std::to_string(GameSattings::LevelData().LevelSalesGoal()) + "$")
        << "the goal with the money glyph, as on the takings board";
    EXPECT_FALSE(day.Drawn(Action::Pause)) << "no in-play button over the start card";
    day.Start();
    EXPECT_FALSE(day.Menu()->isShowStartInfo);
    EXPECT_EQ(day.world.FindByName("StartLevel"), nullptr);
    EXPECT_FALSE(day.Menu()->isShowFon);
    EXPECT_TRUE(day.Drawn(Action::Pause));
}

// Escape (or leaving the window) during the start card: the pause board is
// on top of everything, the card's texts do not show through it, and the
// card comes back, waiting out its time, when play goes on.
TEST(DayFlow, APauseDuringTheStartCardShowsTheBoardOverEverything) {
    Day day(2);
    day.Frames(30);
    engine::GameObject* card = day.world.FindByName("StartLevel");
    ASSERT_NE(card, nullptr);
    // The card's picture and its two texts' glyphs ("char..." like every label's).
    const std::vector<std::string> cardParts{"Card"};
    // Counts the label's glyph objects that are active in the hierarchy. Glyph names are alike on
    // every label, so counting them by name in the draw list could not tell the card's texts from
    // others.
    auto glyphs = [](engine::GameObject* label) {
        int n = 0;
        for (engine::GameObject* c : label->children()) n += c->activeInHierarchy() ? 1 : 0;
        return n;
    };
    // Builds a fresh draw list on each call and counts the commands whose object has one of the
    // names. It captures the day by reference, so the same lambda serves before, during and after
    // the pause.
    auto drawn = [&day](const std::vector<std::string>& names) {
        engine::DrawList list;
        engine::BuildDrawList(day.world, list);
        int n = 0;
        for (const engine::DrawCommand& c : list.commands)
            for (const std::string& name : names) n += c.objectName == name ? 1 : 0;
        return n;
    };
    // Shows that the name is really found in the draw list; without this the later check for zero
    // would pass even if the name were wrong.
    ASSERT_GT(drawn(cardParts), 0) << "the card is shown";

    day.Menu()->TogglePauseMenu();
    day.Frames(1);
    ASSERT_TRUE(day.Menu()->isShowLevelMenu);
    EXPECT_GT(drawn({"Paused"}) + drawn({"Board"}), 0) << "the pause board is drawn";
    EXPECT_EQ(drawn(cardParts), 0) << "nothing of the card shows over the pause board";
    // The card is hidden and not destroyed, which is why the pointer taken before the pause can
    // still be used here.
    EXPECT_EQ(glyphs(card->FindChild("Number")) + glyphs(card->FindChild("Gold")), 0) << "nor its texts";
    // Longer than the 3.2 seconds that Start() needs to get past the card, so a card that kept
    // counting during the pause would be gone by now.
    day.Seconds(5);
    EXPECT_TRUE(day.Menu()->isShowStartInfo) << "the card waits while the day is paused";

    day.Menu()->TogglePauseMenu();
    day.Frames(1);
    EXPECT_FALSE(day.Menu()->isShowLevelMenu);
    EXPECT_GT(drawn(cardParts), 0) << "the card is back";
    EXPECT_GT(glyphs(card->FindChild("Number")), 0);
    EXPECT_TRUE(day.Menu()->isShowFon);
    day.Start();
    EXPECT_EQ(day.world.FindByName("StartLevel"), nullptr);
    EXPECT_FALSE(day.Menu()->isShowFon);
}

TEST(DayFlow, PauseStopsTheStandAndPlayResumesItWhereItWas) {
    Day day(2);
    day.Start();
    engine::GameObject* sausages = day.world.FindWithTag("SausagesCollection");
    day.Tap(*sausages);
    Watch* clock = day.Clock();
    // Read after the tap, because the frames the tap takes also move the clock.
    const float before = clock->currentTime;

    ASSERT_TRUE(day.PressButton(Action::Pause));
    EXPECT_TRUE(day.Menu()->isShowLevelMenu);
    EXPECT_EQ(day.world.clock().timeScale, 0);
    EXPECT_TRUE(clock->isPaused());
    const float paused = clock->currentTime;
    day.Seconds(2);
    EXPECT_EQ(clock->currentTime, paused);
    engine::GameObject* rolls = day.world.FindWithTag("RollsCollection");
    // Time scale 0 alone does not prove that input is blocked, so a tray is tapped and its first
    // slot must stay empty.
    day.Tap(*rolls);
    EXPECT_EQ(ItemIn(rolls->FindChild("Point1")), nullptr) << "a tray does not answer while paused";
    EXPECT_TRUE(day.Drawn(Action::Menu) && day.Drawn(Action::Play) && day.Drawn(Action::Retry));
    EXPECT_NE(day.world.FindByName("Paused"), nullptr) << "the buttons stand on a board";

    ASSERT_TRUE(day.PressButton(Action::Play));
    EXPECT_FALSE(day.Menu()->isShowLevelMenu);
    EXPECT_EQ(day.world.FindByName("Paused"), nullptr) << "the board goes with the dimming";
    EXPECT_EQ(day.world.clock().timeScale, 1);
    day.Seconds(1);
    EXPECT_GT(clock->currentTime, paused);
    // One second of play plus about four frames for the button presses. Had the two paused seconds
    // been counted, the clock would stand near before + 3, far outside the 0.1 tolerance.
    EXPECT_NEAR(clock->currentTime, before + 1 + 4 * SceneDriver::kFrame, 0.1f) << "resumed, not restarted";
}

TEST(DayFlow, RetryReloadsTheSameLevelInAFreshScene) {
    Day day(2);
    day.Start();
    // A weak reference rather than a pointer: it turns false when the object is destroyed, which
    // is how the test sees that the old scene went.
    const engine::ObjRef oldClock = day.world.FindWithTag("Watch")->ref();
    ASSERT_TRUE(day.PressButton(Action::Pause));
    ASSERT_TRUE(day.PressButton(Action::Retry));
    EXPECT_EQ(day.world.clock().timeScale, 1);
    const engine::Camera* camera = day.world.mainCamera();
    // Half of the default 1280 by 720 screen, turned into world coordinates so it can be compared
    // with the label's position.
    const engine::Vec3 middle = camera->ScreenPointToRayOrigin({640, 360});
    const engine::Vec3 loading = day.world.FindByName("Loading")->position();
    EXPECT_EQ(loading.x, middle.x) << "the loading label comes to the middle of the screen";
    EXPECT_EQ(loading.y, middle.y);
    EXPECT_FALSE(day.Drawn(Action::Menu)) << "once the next scene is chosen the menu draws nothing";
    // The press only chooses the next scene; the load happens in the frames that follow, so the
    // loading label had to be checked before this.
    day.Frames(2);
    EXPECT_FALSE(oldClock) << "the old scene is gone";
    EXPECT_EQ(GameSattings::Level(), 2);
    EXPECT_EQ(day.world.ActiveScene(), "test2d");
    ASSERT_NE(day.Menu(), nullptr);
    EXPECT_TRUE(day.Menu()->isShowStartInfo);
    EXPECT_NE(day.world.FindWithTag("RollsCollection"), nullptr);
}

TEST(DayFlow, TheDayEndsWonAtTheGoalAndLostBelowIt) {
    // `below` is how far the takings stay under the goal. With 0 they equal it and the day is won;
    // with 1 it is lost. `next` also tells whether the won-day screen exists.
    struct Case {
        int below;
        MenuType shown;
        bool next;
        const char* jingle;
    };
    for (const Case c : {Case{0, MenuType::NextLevelMenu, true, "day_won"},
                         Case{1, MenuType::GameOverMenu, false, "day_lost"}}) {
        SCOPED_TRACE(c.below);
        engine::NullMixer mixer;
        // Set before the scene is built, so the whole day plays into this mixer. It is a local of
        // this iteration, hence the reset to null at the end.
        engine::Mixer::SetCurrent(&mixer);
        Day day(3);
        day.Start();
        day.EndDay(GameSattings::LevelData().LevelSalesGoal() - c.below);
        day.Frames(2);
        EXPECT_NE(std::find(mixer.played.begin(), mixer.played.end(), c.jingle), mixer.played.end()) << c.jingle;
        ASSERT_TRUE(day.Menu()->isShowLevelMenu);
        EXPECT_EQ(day.Menu()->menuTyte, c.shown);
        EXPECT_EQ(day.world.FindWithTag("Watch"), nullptr);
        EXPECT_EQ(day.world.FindWithTag("Tablo"), nullptr);
        EXPECT_EQ(day.Drawn(Action::Next), c.next);
        EXPECT_TRUE(day.Drawn(Action::Menu) && day.Drawn(Action::Retry));
        // The reference to the won-day screen is filled on a win and stays empty on a loss.
        EXPECT_EQ(static_cast<bool>(day.Menu()->StarsObj), c.next);
        engine::Mixer::SetCurrent(nullptr);
    }
}

// The day-end boards show the money: the lost day's the takings against the
// goal and how far short, the won day's the takings beside the likes.
TEST(DayFlow, TheDayEndBoardsShowTheTakings) {
    {
        // The inner block ends the lost day before the won one is built, since both work through
        // the same global menu and settings.
        Day day(1);
        day.Start();
        const int goal = GameSattings::LevelData().LevelSalesGoal();
        // With a goal of 200, say, the board would read "145$" taken, "200$" goal and "55$ short".
        day.EndDay(goal - 55);
        engine::GameObject* board = day.world.FindByName("GameOver");
        ASSERT_NE(board, nullptr);
        auto* money = board->GetComponent<DayTakings>();
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->Takings->Str, std::to_string(goal - 55) + "$");
        EXPECT_EQ(money->Goal->Str, std::to_string(goal) + "$");
        EXPECT_EQ(money->Short->Str, "55$ short");
    }
    Day day(1);
    day.Start();
    const int goal = GameSattings::LevelData().LevelSalesGoal();
    day.EndDay(goal + 64);
    ASSERT_TRUE(day.Menu()->StarsObj);
    auto* money = day.Menu()->StarsObj->GetComponent<DayTakings>();
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->Takings->Str, std::to_string(goal + 64) + "$");
    EXPECT_FALSE(money->Goal) << "a won day shows no goal to fall short of";
}

TEST(DayFlow, AWonDayIsSavedAndALostDayIsNot) {
    {
        Day day(1);
        day.Start();
        day.EndDay(GameSattings::LevelData().LevelSalesGoal() - 1);
        Parser::Flush();
        // infos counts from zero, so entry 1 belongs to level 2: 'L' while it is closed, '0' once
        // it is open.
        EXPECT_EQ(Parser::infos[1], 'L') << "a lost day opens nothing";
    }
    Day day(1);
    day.Start();
    day.EndDay(GameSattings::LevelData().LevelSalesGoal());
    day.Frames(1);
    EXPECT_EQ(Parser::infos[1], '0') << "level 2 opens";
    EXPECT_EQ(Parser::Money, GameSattings::LevelData().LevelSalesGoal());
    // Writes the progress out, so that the next line can look for the money in the file on disk
    // and not just in memory.
    ASSERT_TRUE(Parser::Flush());
    EXPECT_NE(ReadAll(day.data.PrefsPath()).find("Money"), std::string::npos);
}

TEST(DayFlow, NextContinuesInAFreshSceneOrGoesBackToTheMapAfterTheTenthLevels) {
    struct Case {
        int level;
        const char* scene;
        MenuState state;
    };
    for (const Case c : {Case{11, "test2d", MenuState::StartMenu}, Case{10, "menu", MenuState::LevelMenu},
                         Case{40, "menu", MenuState::LevelMenu}}) {
        SCOPED_TRACE(c.level);
        // The menu state is global and outlives a day. Without this reset the level 40 case would
        // start with the LevelMenu left by the level 10 case and prove nothing.
        GameSattings::MenuState = MenuState::StartMenu;
        Day day(c.level);
        day.Start();
        day.EndDay(GameSattings::LevelData().LevelSalesGoal());
        const engine::ObjRef screen = day.Menu()->StarsObj;
        ASSERT_TRUE(day.PressButton(Action::Next));
        // The level number goes up at the press itself, before any frame has run; only the scene
        // change needs the two frames below.
        EXPECT_EQ(GameSattings::Level(), c.level + 1);
        EXPECT_FALSE(screen) << "the won-day screen goes";
        day.Frames(2);
        EXPECT_EQ(day.world.ActiveScene(), c.scene);
        EXPECT_EQ(GameSattings::MenuState, c.state);
    }
}

TEST(DayFlow, NextBringsBackTheEquipmentTheLastLevelDidNotUse) {
    Day day(1);  // plain hot dogs: no ketchup
    // Confirms that level 1 really lacks the bottle, so finding it on level 2 means the fresh
    // scene brought it and it was not there all along.
    ASSERT_EQ(day.world.FindWithTag("Ketchup"), nullptr);
    day.Start();
    day.EndDay(GameSattings::LevelData().LevelSalesGoal());
    ASSERT_TRUE(day.PressButton(Action::Next));
    day.Frames(2);
    EXPECT_EQ(GameSattings::Level(), 2);
    EXPECT_NE(day.world.FindWithTag("Ketchup"), nullptr) << "level 2 has its ketchup bottle";
    ASSERT_NE(day.world.FindWithTag("Watch"), nullptr);
    EXPECT_LT(day.world.FindWithTag("Watch")->GetComponent<Watch>()->currentTime, 0.1f) << "a new day";
}

TEST(DayFlow, MenuGoesToTheMapWhereAnOpenLevelStartsTheGame) {
    Day day(1);
    day.Start();
    ASSERT_TRUE(day.PressButton(Action::Pause));
    ASSERT_TRUE(day.PressButton(Action::Menu));
    day.Frames(2);
    EXPECT_EQ(day.world.ActiveScene(), "menu");
    EXPECT_EQ(day.world.clock().timeScale, 1);
    day.Seconds(0.6f);  // the level's island opens its grid; the buttons glide into place
    // No day has been won in this run, so level 2 is still locked and its object exists without a
    // button.
    engine::GameObject* two = day.world.FindByName("Level2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetComponentInChildren<GUIBtn>(), nullptr) << "a locked level has no button";
    engine::GameObject* one = day.world.FindByName("Level1");
    ASSERT_NE(one, nullptr);
    // The map is laid out for its own screen camera, so the tap position is converted with that
    // one and not with the helper used in the stand's scene.
    const engine::Vec3 at = MenuScreenCamera(day.world)->WorldToScreenPoint(one->position());
    day.Pointer(engine::PointerEvent::Kind::Down, {at.x, at.y});
    // A frame between Down and Up lets the button see the press before the release.
    day.Frames(1);
    day.Pointer(engine::PointerEvent::Kind::Up, {at.x, at.y});
    day.Frames(3);
    EXPECT_EQ(day.world.ActiveScene(), "test2d");
    EXPECT_EQ(GameSattings::Level(), 1);
}

TEST(DayFlow, BadRequestsAreRefusedWithALogLineAndTheMenuStaysUsable) {
    {
        SCOPED_TRACE("two actions in one frame");
        Day day(2);
        day.Start();
        // Press is called directly, with no frame in between. Pause opens the menu, Menu picks the
        // scene to load, and Retry comes when a choice is already pending, so it is refused and
        // the first choice stands.
        day.Menu()->Press(Action::Pause);
        day.Menu()->Press(Action::Menu);
        day.Menu()->Press(Action::Retry);
        EXPECT_EQ(day.Menu()->_loadLevel, Levels::menu);
        EXPECT_TRUE(engine::Log::Contains("Retry ignored"));
        day.Frames(2);
        EXPECT_EQ(day.world.ActiveScene(), "menu");
    }
    {
        SCOPED_TRACE("Next after the last level");
        // Level 51 has no successor: the level number stays, and Next leads to the map, which
        // shows the closing message.
        Day day(51);
        day.Start();
        day.EndDay(GameSattings::LevelData().LevelSalesGoal());
        EXPECT_TRUE(day.PressButton(Action::Next));
        EXPECT_EQ(GameSattings::Level(), 51);
        EXPECT_EQ(GameSattings::MenuState, MenuState::LevelMenu);
        day.Frames(2);
        EXPECT_EQ(day.world.ActiveScene(), "menu");
        EXPECT_NE(day.world.FindByName("AllLevelsDone"), nullptr) << "the map says every level is done";
        day.world.Broadcast("OnBack");  // Esc closes the message, as its button does
        day.Frames(1);
        EXPECT_EQ(day.world.FindByName("AllLevelsDone"), nullptr);
    }
    {
        SCOPED_TRACE("a scene that does not exist");
        // The run state and the data folder are declared before the world, so they outlive it. The
        // world is built by hand here, without the driver.
        FreshRun run;
        ScopedDataDir data;
        engine::World world;
        world.SetScreenSize(1280, 720);
        scenes::RegisterGameScenes(world);  // "menu" and "test2d"...
        scenes::StartLevel(world, 2);
        engine::World& w = world;
        w.Step(0.016f);
        GameMenu* menu = GameMenu::Instance.get();
        ASSERT_NE(menu, nullptr);
        menu->Show(MenuType::PauseMenu);
        // Written straight into the field, since no button asks for this scene. The next step
        // fails to find it, logs the error and sets the choice back to none.
        menu->_loadLevel = Levels::StartMenu;  // ...but no "StartMenu"
        w.Step(0.016f);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no scene \"StartMenu\""));
        EXPECT_EQ(menu->_loadLevel, Levels::none);
        EXPECT_EQ(GameMenu::Instance.get(), menu) << "the level stays";
        // A pending choice makes the menu draw nothing, so three buttons also show that the choice
        // was cleared.
        EXPECT_EQ(menu->ButtonsFor(1280, 720).count, 3u) << "and its menu can be used again";
    }
}

TEST(DayFlow, WhatTheFingerHoldsWhenTheGamePausesIsPutBack) {
    Day day(2);
    day.Start();
    engine::GameObject* sausages = day.world.FindWithTag("SausagesCollection");
    day.Tap(*sausages);
    engine::GameObject* slot = sausages->FindChild("Point1");
    engine::GameObject* sausage = ItemIn(slot);
    ASSERT_NE(sausage, nullptr);
    const engine::Vec2 from = day.ScreenOf(*sausage);
    day.Pointer(engine::PointerEvent::Kind::Move, from);
    day.Pointer(engine::PointerEvent::Kind::Down, from);
    day.Frames(1);
    day.Pointer(engine::PointerEvent::Kind::Move, {from.x + 200, from.y + 150});
    day.Frames(1);
    // Makes sure the drag really began; otherwise being back in the slot later would mean nothing.
    ASSERT_NE(sausage->position().x, slot->position().x) << "held by the finger";

    day.world.SendAppPause(true);  // the window loses focus
    day.Frames(1);
    EXPECT_TRUE(day.Menu()->isShowLevelMenu) << "leaving the game pauses the day";
    EXPECT_EQ(day.Menu()->menuTyte, MenuType::PauseMenu);
    EXPECT_EQ(sausage->position().x, slot->position().x) << "the sausage is back on the grill";
    EXPECT_EQ(sausage->position().y, slot->position().y);

    day.world.SendAppPause(false);
    // The finger is lifted only after the game has taken the item back, so this late Up must not
    // drop or move anything.
    day.Pointer(engine::PointerEvent::Kind::Up, {from.x + 200, from.y + 150});
    day.Frames(1);
    ASSERT_TRUE(day.PressButton(Action::Play));
    // A move with no press before it: if the old hold had survived the pause, the sausage would
    // follow this.
    day.Pointer(engine::PointerEvent::Kind::Move, {from.x - 100, from.y + 50});
    day.Frames(3);
    EXPECT_EQ(sausage->position().x, slot->position().x) << "it no longer follows the pointer";
    EXPECT_EQ(ItemIn(slot), sausage);
    day.Drag(*sausage, *day.world.FindWithTag("RollsCollection"));
    EXPECT_NE(sausage->position().x, from.x + 200) << "and it can be picked up again";
}

// Smoke puffed out while a sausage is held floats at the camera's own depth,
// nearer than anything else. The dimming and whatever a menu shows on it must
// still be drawn over it: over the pause menu and over the day-end board.
TEST(DayFlow, SmokeFromAHeldSausageIsDrawnUnderTheMenus) {
    enum class Opens { PauseMenu, DayEnd };
    for (const Opens opens : {Opens::PauseMenu, Opens::DayEnd}) {
        SCOPED_TRACE(opens == Opens::PauseMenu ? "pause menu" : "day end");
        Day day(2);
        day.Start();
        engine::GameObject* sausages = day.world.FindWithTag("SausagesCollection");
        day.Tap(*sausages);
        engine::GameObject* sausage = ItemIn(sausages->FindChild("Point1"));
        ASSERT_NE(sausage, nullptr);
        day.Seconds(16);  // smoking, puffs lasting well over a second
        // The held piece has to be far enough along to smoke, or there would be no puffs to order
        // against the dimming.
        ASSERT_GE(sausage->GetComponent<ChangeColorObj>()->currentState, 3);

        const engine::Vec2 from = day.ScreenOf(*sausage);
        day.Pointer(engine::PointerEvent::Kind::Move, from);
        day.Pointer(engine::PointerEvent::Kind::Down, from);
        day.Frames(1);
        day.Pointer(engine::PointerEvent::Kind::Move, {640, 300});  // the middle of the screen
        // Half a second at the held position, so that new puffs are given off there.
        day.Seconds(0.5f);
        if (opens == Opens::PauseMenu) {
            day.world.SendAppPause(true);
            day.Frames(1);
        } else {
            day.EndDay(GameSattings::LevelData().LevelSalesGoal());
        }
        ASSERT_TRUE(day.Menu()->isShowLevelMenu);

        engine::DrawList list;
        engine::BuildDrawList(day.world, list);
        // The list is in drawing order, so a smaller index lies underneath. dim starts at the
        // list's size, meaning not found. With the first Dim at 40 and the last Smoke at 31, every
        // puff is under the dimming.
        std::size_t dim = list.commands.size(), lastSmoke = 0, nearSmoke = 0;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            const engine::DrawCommand& c = list.commands[i];
            if (c.objectName == "Dim" && dim == list.commands.size()) dim = i;
            if (c.objectName != "Smoke") continue;
            lastSmoke = i;
            if (c.z < day.world.mainCamera()->gameObject().position().z) ++nearSmoke;
        }
        ASSERT_LT(dim, list.commands.size()) << "the dimming is drawn";
        // lastSmoke is 0 when there is no smoke at all, which would pass the next check. Requiring
        // a puff nearer than the camera's depth rules that out and keeps the hard case in the
        // test.
        ASSERT_GT(nearSmoke, 0u) << "puffs at the camera's depth, still in the air";
        EXPECT_LT(lastSmoke, dim) << "every puff is drawn before the dimming";
        // The other direction: none of the menu's own parts may come before the dimming, or it
        // would cover them. SoundSwitch stands for the pause menu, Board for the day-end screen.
        for (std::size_t i = 0; i < dim; ++i)
            EXPECT_NE(list.commands[i].objectName, opens == Opens::PauseMenu ? "SoundSwitch" : "Board")
                << "the menu's own parts are drawn over the dimming";
    }
}

TEST(DayFlow, TheShopTransitionHidesAndRestoresEveryStandObject) {
    Day day(2);  // hot dogs with ketchup
    day.Start();
    day.Tap(*day.world.FindWithTag("RollsCollection"));
    day.Tap(*day.world.FindWithTag("SausagesCollection"));
    // Keeps each object's reference with its place before the shop opens, the record that the
    // restored stand is compared with.
    std::vector<std::pair<engine::ObjRef, engine::Vec3>> stand;
    std::vector<const char*> tags = {"Watch", "Tablo", "KetchupParent", "GorchicaParent", "SausagesAndMeat"};
    tags.insert(tags.end(), std::begin(kitchen::kFoodItemTags), std::end(kitchen::kFoodItemTags));
    for (const char* tag : tags)
        for (engine::GameObject* o : day.world.FindObjectsWithTag(tag)) stand.emplace_back(o->ref(), o->position());
    ASSERT_GE(stand.size(), 5u);
    engine::GameObject* patty = day.world.FindWithTag("SausagesAndMeat");
    auto* grill = patty->GetComponent<ChangeColorObj>();
    ASSERT_NE(grill, nullptr);

    day.Menu()->SetIsShowShop(true);
    day.Menu()->SetIsShowShop(true);  // a second open changes nothing
    // Read once the shop is open, so the three seconds that follow must leave it exactly
    // unchanged.
    const float cooked = grill->CurrentStateTime;
    day.Seconds(3);
    for (const auto& [ref, at] : stand) EXPECT_FALSE(ref->activeInHierarchy()) << ref->name << " is out of view";
    EXPECT_EQ(grill->CurrentStateTime, cooked) << "no cooking while the shop is open";
    EXPECT_FALSE(day.Drawn(Action::Pause));

    // A single close undoes both opens: the shop is a switch, not a count.
    day.Menu()->SetIsShowShop(false);
    for (const auto& [ref, at] : stand) {
        EXPECT_TRUE(ref->activeInHierarchy()) << ref->name;
        EXPECT_EQ(ref->position(), at) << ref->name << " is back where it was";
    }
    EXPECT_FALSE(grill->Pause);
    day.Seconds(1);
    EXPECT_GT(grill->CurrentStateTime, cooked) << "cooking goes on";
}

TEST(DayFlow, InPlayAndMenuButtonsFollowTheScreen) {
    // The shop button starts two button widths from the right edge: 1920 - 2 * 200 = 1520 and 1080
    // - 2 * 90 = 900. The middle menu slot is centred, 960 - 50 = 910, and its neighbours are a
    // button plus 10 pixels away, at 800 and 1020. The row's top is half the screen height.
    struct Case {
        int width, height, game, pause;
        engine::Rect pauseButton, shopButton;
        float slotsX[3], slotsY;
    };
    GameMenu menu;
    menu.ShopPrefub = menu.ShopZiro = engine::MakeTemplate("Shop", nullptr);
    // Set in the global services so that the shop counts as available and its button appears;
    // cleared at the end so that it does not leak into other tests.
    Services().OpenShopWindow = [] {};
    for (const Case c : {Case{1920, 1080, 200, 100, {0, 0, 200, 200}, {1520, 0, 200, 200}, {800, 910, 1020}, 540},
                         Case{1080, 2340, 90, 156, {0, 0, 90, 90}, {900, 0, 90, 90}, {296, 462, 628}, 1170}}) {
        SCOPED_TRACE(c.width);
        // The sizes are static and are normally worked out by a running menu. This menu never runs
        // a frame, so they are set by hand.
        GameMenu::sizeButtonGame = c.game;
        GameMenu::sizeButtonPause = c.pause;
        menu.isShowLevelMenu = false;
        const GameMenu::Buttons play = menu.ButtonsFor(c.width, c.height);
        ASSERT_EQ(play.count, 2u);
        EXPECT_EQ(play.items[0].rect, c.pauseButton);
        EXPECT_EQ(play.items[1].rect, c.shopButton);
        menu.isShowLevelMenu = true;
        menu.menuTyte = MenuType::NextLevelMenu;
        const GameMenu::Buttons won = menu.ButtonsFor(c.width, c.height);
        ASSERT_EQ(won.count, 3u);
        const Action order[] = {Action::Menu, Action::Retry, Action::Next};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(won.items[i].rect.x, c.slotsX[i]);
            EXPECT_EQ(won.items[i].rect.y, c.slotsY);
            EXPECT_EQ(won.items[i].action, order[i]);
        }
        menu.menuTyte = MenuType::GameOverMenu;
        const GameMenu::Buttons lost = menu.ButtonsFor(c.width, c.height);
        ASSERT_EQ(lost.count, 2u);
        // The lost day has no Next, so Retry is the second item but takes the third slot.
        EXPECT_EQ(lost.items[1].rect.x, c.slotsX[2]) << "the middle slot stays empty";
    }
    Services().OpenShopWindow = nullptr;
}

TEST(DayFlow, TheHeight1080WithoutAClockGivesTwoHundredPixelButtons) {
    FreshRun run;
    ScopedDataDir data;
    engine::World world;
    world.SetScreenSize(1920, 1080);
    // A menu alone, with no Watch in the scene: one step must still work out the button size from
    // the screen height.
    world.CreateObject("Menu")->AddComponent<GameMenu>();
    world.Step(0.016f);
    EXPECT_EQ(GameMenu::sizeButtonGame, 200);
}

TEST(DayFlow, TheBackKeyOpensAndClosesThePauseMenuButNotADayEndScreen) {
    Day day(2);
    day.Start();
    day.world.Broadcast("OnBack");
    EXPECT_TRUE(day.Menu()->isShowLevelMenu);
    EXPECT_EQ(day.world.clock().timeScale, 0);
    day.world.Broadcast("OnBack");
    EXPECT_FALSE(day.Menu()->isShowLevelMenu);
    EXPECT_EQ(day.world.clock().timeScale, 1);
    EXPECT_FALSE(day.Clock()->isPaused());

    // No takings at all, so the day is lost and the same back key now meets a day-end screen,
    // which it must leave open.
    day.EndDay(0);
    ASSERT_EQ(day.Menu()->menuTyte, MenuType::GameOverMenu);
    day.world.Broadcast("OnBack");
    EXPECT_TRUE(day.Menu()->isShowLevelMenu) << "the day is over; only its buttons lead on";
}

TEST(StartCard, AStartCardWithoutItsTextsSaysSoAndStaysUntilTheDayStarts) {
    // The two messages are counted apart: `cardBugs` for a card with no StartLevel component,
    // `bugs` for the texts missing from one that has it, one line for each of the two.
    struct Case {
        const char* what;
        bool texts, labels;
        int bugs, cardBugs;
    };
    for (const Case c : {Case{"no StartLevel", false, false, 0, 1}, Case{"no labels", true, false, 2, 0}}) {
        SCOPED_TRACE(c.what);
        ScopedDataDir data;
        engine::World world;
        // The log is shared by all tests, so older lines would be counted as well.
        engine::Log::Clear();
        world.CreateObject("Camera")->AddComponent<engine::Camera>();
        auto* menu = world.CreateObject("Menu")->AddComponent<GameMenu>();
        menu->Fon = engine::MakeTemplate("Fon", nullptr);
        const bool texts = c.texts;
        menu->StartLevelPref = engine::MakeTemplate("Card", [texts](engine::GameObject& root) {
            if (texts) root.AddComponent<StartLevel>();
        });
        menu->StartLevel();
        int bugs = 0, cardBugs = 0;
        for (const auto& e : engine::Log::Entries()) {
            // Compared whole, because the shorter message is also the beginning of the longer one.
            bugs += e.text == "BUG!!" ? 1 : 0;
            cardBugs += e.text == "BUG!!!!" ? 1 : 0;
        }
        EXPECT_EQ(bugs, c.bugs);
        EXPECT_EQ(cardBugs, c.cardBugs);
        EXPECT_TRUE(menu->isShowStartInfo);
        EXPECT_TRUE(menu->isShowFon);
        ASSERT_TRUE(menu->_StartLevelGO);
        menu->OnStartGame();
        // A step of zero seconds: it lets the removal take effect without moving time on.
        world.Step(0);
        EXPECT_FALSE(menu->_StartLevelGO) << "the day's start takes the card away";
        EXPECT_FALSE(menu->isShowFon);
    }
}

// The menu stands alone in an empty world. A press must still undo the time scale of 0, or the
// game would stay frozen, and must leave no scene chosen, since a chosen one would hide the
// buttons.
TEST(InLevelMenu, RetryAndNextWithoutTheSettingsObjectOnlyLetTimeRunAgain) {
    for (const Action a : {Action::Retry, Action::Next}) {
        ScopedDataDir data;
        engine::World world;
        auto* menu = world.CreateObject("Menu")->AddComponent<GameMenu>();
        menu->Show(MenuType::NextLevelMenu);
        world.SetTimeScale(0);
        menu->Press(a);
        EXPECT_EQ(world.clock().timeScale, 1);
        EXPECT_EQ(menu->_loadLevel, Levels::none);
        EXPECT_EQ(menu->ButtonsFor(1280, 720).count, 3u) << "the menu stays usable";
    }
}

}  // namespace
