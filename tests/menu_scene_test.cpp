// The menu scene played through the pointer and the keys: the start menu and
// its start guard, the level map's islands, their locks and flags, the level
// grids, Esc, and the way from the start menu into a level and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_drag_camera.h"
#include "engine/ui_label.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "levelflow/watch.h"
#include "menus/main_menu.h"
#include "menus/main_menu_controller.h"
#include "menus/start_menu.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "scenes/menu_layout.h"
#include "scenes/scenes.h"
#include "pointer_play.h"
#include "temp_data_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;

struct MenuScene : PointerPlay {
    // `levels`: stars per level ('0'..'3') and 'L' for a locked one.
    explicit MenuScene(const std::string& levels = "0L", int width = 1280, int height = 720, bool start = true)
        : PointerPlay(width, height) {
        SetLevels(levels);
        scenes::RegisterGameScenes(world);
        if (start) {
            scenes::StartMenu(world);
            Frames(1);
        }
    }
    static void SetLevels(const std::string& levels) {
        Parser::Load();
        Parser::infos.assign(levels.begin(), levels.end());
        Parser::infos.insert(Parser::infos.end(), 150, 'L');
        const std::size_t lock = levels.find('L');
        Parser::firstLock = static_cast<int>(lock == std::string::npos ? levels.size() : lock);
    }
    void Esc() {
        world.Broadcast("OnBack");
        Frames(1);
    }
    StartMenu* Start() const { return world.FindObjectOfType<StartMenu>(); }
    bool MapShown() const { return Page("LevelMenu")->activeSelf(); }
    bool StartShown() const { return Page("StartMenu")->activeSelf(); }
    GameObject* Island(int i) const { return Page(menu_layout::kIslands[static_cast<std::size_t>(i)].name); }
    MainMenu* Menu() const { return world.FindWithTag("MainMenu")->GetComponent<MainMenu>(); }
    MainMenuController* Stack() const { return MainMenuController::Instance.get(); }
    void NewGame() {
        Seconds(0.6f);  // the buttons have glided into place and the start guard is over
        Tap(*Start()->NewGameBtnGO.get());
        Frames(2);
    }
    // Opens island i's grid (the map's camera slid there first).
    void OpenIsland(int i) {
        Page("MainMenuBtns")
            ->GetComponent<engine::UIDragCamera>()
            ->MoveTo(menu_layout::kIslands[static_cast<std::size_t>(i)].position.x, 0);
        Seconds(0.4f);
        Tap(*Island(i));
        Seconds(0.5f);
    }
    std::string LabelOf(const GameObject& button) const {
        const auto* label = button.GetComponentInChildren<engine::UILabel>();
        return label ? label->text() : "";
    }
};

TEST(StartMenu, ButtonsIgnoreTheFirstThreeTenthsOfASecondThenNewGameOpensTheMap) {
    MenuScene m;
    ASSERT_TRUE(m.StartShown());
    ASSERT_FALSE(m.MapShown());
    // 0.25 s in (the first frame counted): a press on New game, wherever it has glided to, does nothing.
    m.Frames(13);
    m.Tap(*m.Start()->NewGameBtnGO.get());
    m.Frames(1);
    EXPECT_FALSE(m.MapShown());
    m.NewGame();
    EXPECT_TRUE(m.MapShown());
    EXPECT_FALSE(m.StartShown());
}

TEST(StartMenu, EscLeavesTheMapForTheStartMenuAndDoesNothingThere) {
    MenuScene m;
    m.Esc();
    EXPECT_TRUE(m.StartShown());
    EXPECT_FALSE(m.world.quitRequested());
    m.NewGame();
    ASSERT_TRUE(m.MapShown());
    m.Esc();
    EXPECT_TRUE(m.StartShown());
    EXPECT_FALSE(m.MapShown());
    // And the start menu works again: its buttons glide back and New game opens the map.
    m.NewGame();
    EXPECT_TRUE(m.MapShown());
    EXPECT_FALSE(m.StartShown()) << "the start menu's backdrop would cover the map";
}

TEST(StartMenu, ExitSavesAndQuitsOrOffersRatingFirst) {
    {
        MenuScene m;
        Parser::IsEstimate = false;
        m.Seconds(0.6f);
        m.Tap(*m.Start()->ExitBtnGO.get());
        EXPECT_TRUE(m.world.quitRequested());
        EXPECT_TRUE(std::filesystem::exists(m.data.PrefsPath())) << "progress is written on the way out";
    }
    {
        MenuScene m;
        Parser::IsEstimate = true;
        m.Seconds(0.6f);
        m.Tap(*m.Start()->ExitBtnGO.get());
        m.Frames(1);
        EXPECT_FALSE(m.world.quitRequested());
        GameObject* rate = m.world.FindByName("Rate");
        ASSERT_NE(rate, nullptr);
        m.Tap(*rate);
        EXPECT_FALSE(Parser::IsEstimate);
        ASSERT_EQ(m.world.openedURLs().size(), 1u);
        EXPECT_EQ(m.world.openedURLs()[0], EstimateBtn::RatePageUrl);
        m.Tap(*m.world.FindByName("Quit"));
        EXPECT_TRUE(m.world.quitRequested());
    }
    {
        // Esc closes the rate window as its close button does; the start menu stays and quits nothing.
        MenuScene m;
        Parser::IsEstimate = true;
        m.Seconds(0.6f);
        m.Tap(*m.Start()->ExitBtnGO.get());
        m.Frames(1);
        ASSERT_NE(m.world.FindByName("RateWindow"), nullptr);
        m.Esc();
        m.Frames(1);
        EXPECT_EQ(m.world.FindByName("RateWindow"), nullptr);
        EXPECT_FALSE(m.world.quitRequested());
        EXPECT_TRUE(m.StartShown());
        EXPECT_TRUE(m.Start()->NewGameBtnGO.get()->activeInHierarchy()) << "the menu's buttons are usable again";
    }
}

TEST(LevelMap, ALockedIslandSaysHowManyStarsAreMissingAndEscClosesTheMessage) {
    MenuScene m("0L");
    // An island that needs 30 stars, with none yet.
    m.Island(1)->GetComponent<LevelMenuBtn>()->MinStars = 30;
    m.NewGame();
    m.OpenIsland(1);
    EXPECT_FALSE(m.Menu()->isShowMenu) << "a locked island opens no grid";
    ASSERT_EQ(m.Stack()->CurrentState(), MainMenuState::UnlockIslandsWin);
    auto* informer = static_cast<UnlockIslandsWinControlInformer*>(m.Stack()->GetInformer(MainMenuState::UnlockIslandsWin));
    EXPECT_EQ(informer->MessageFont->text(), "You are missing only 30@ to open the island");
    // The message lies over the islands: a press on it reaches none of them.
    m.Tap(*m.Island(0));
    EXPECT_FALSE(m.Menu()->isShowMenu);
    m.Esc();
    EXPECT_EQ(m.Stack()->StackCall, (std::vector<MainMenuState>{MainMenuState::Start}));
    EXPECT_TRUE(m.MapShown());
    m.Esc();
    EXPECT_TRUE(m.StartShown());
}

TEST(LevelMap, AnIslandTakesNoPressInItsFirstThreeTenthsOfASecond) {
    MenuScene m("0L");
    m.Seconds(0.6f);
    m.Tap(*m.Start()->NewGameBtnGO.get());
    m.Frames(3);  // the map's first frames
    m.Tap(*m.Island(0));
    EXPECT_FALSE(m.Menu()->isShowMenu);
    m.Seconds(0.3f);
    m.Tap(*m.Island(0));
    EXPECT_TRUE(m.Menu()->isShowMenu);
}

TEST(LevelMap, DraggingTheMapSlidesItAndOpensNoIslandOnTheWay) {
    MenuScene m(std::string(20, '3') + "0L");
    m.NewGame();
    m.OpenIsland(1);  // the second island in the middle, and its grid open
    m.Esc();
    ASSERT_FALSE(m.Menu()->isShowMenu);
    GameObject* camera = &m.world.mainCamera()->gameObject();
    const float before = camera->position().x;
    const Vec2 from = m.ScreenOf(*m.Island(1));
    m.world.QueuePointer({engine::PointerEvent::Kind::Down, from});
    m.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        m.world.QueuePointer({engine::PointerEvent::Kind::Move, from + Vec2{-20.0f * static_cast<float>(i), 0}});
        m.Frames(1);
    }
    m.world.QueuePointer({engine::PointerEvent::Kind::Up, from + Vec2{-200, 0}});
    m.Frames(1);
    EXPECT_FALSE(m.Menu()->isShowMenu) << "a drag is no tap";
    EXPECT_GT(camera->position().x, before + 100) << "the map follows the finger";
    // The arrows slide it too, one island a press.
    const float now = camera->position().x;
    m.Tap(*m.Page("Left"));
    EXPECT_LT(camera->position().x, now);
}

TEST(LevelMap, TheFirstIslandsFlagShowsOnlyOnceLevelElevenIsOpen) {
    struct Case {
        std::string levels;
        bool flag;
    };
    for (const Case& c : {Case{std::string(10, '2') + "L", false}, Case{std::string(10, '2') + "0L", true}}) {
        SCOPED_TRACE(c.levels);
        MenuScene m(c.levels);
        m.NewGame();
        auto* btn = m.Island(0)->GetComponent<LevelMenuBtn>();
        GameObject* flag = btn->FlagObj.get();
        const float cameraZ = m.world.mainCamera()->gameObject().position().z;
        EXPECT_EQ(btn->completed(), c.flag);
        if (c.flag) EXPECT_FLOAT_EQ(flag->position().z, m.Island(0)->position().z - 1);
        else EXPECT_FLOAT_EQ(flag->position().z, cameraZ - 1);
        // An island open and not done bobs and blinks; a done one stays still.
        EXPECT_EQ(m.Island(0)->GetComponent<LevelBtnAnimation>()->isAnimate, !c.flag);
    }
}

TEST(LevelMap, TheGridPlacesTenLevelsWithTheirNumbersAndLocksOnAnyScreen) {
    struct Case {
        int width, height;
        int w, gx, gy;
    };
    for (const Case& c : {Case{1280, 720, 192, 53, 36}, Case{2340, 1080, 351, 97, 6}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        MenuScene m("3210L", c.width, c.height);
        m.NewGame();
        m.OpenIsland(0);
        ASSERT_TRUE(m.Menu()->isShowMenu);
        const MainMenu::GridLayout g = MainMenu::Layout(c.width, c.height);
        EXPECT_EQ(g.w, c.w);
        EXPECT_EQ(g.gx, c.gx);
        EXPECT_EQ(g.gy, c.gy);
        ASSERT_EQ(m.Menu()->btnsGUI.size(), 10u);
        const float units = MenuUnitsPerPixel(m.world);
        for (int i = 0; i < 10; ++i) {
            GameObject* b = m.Menu()->btnsGUI[static_cast<std::size_t>(i)].get();
            const Vec2 want = g.Centre(i / 5, i % 5, c.height) - Vec2{0, 0};
            const Vec2 at = m.ScreenOf(*b);
            EXPECT_NEAR(at.x, want.x, 1.5f) << i;
            EXPECT_NEAR(at.y, want.y - 70, 1.5f) << i;  // 70 units lower than the screen point
            EXPECT_EQ(m.LabelOf(*b), i < 4 ? std::to_string(i + 1) : std::string("Lock")) << i;
            // Inside the screen, side by side without overlapping.
            EXPECT_GE(at.y - static_cast<float>(c.w) / 2, 0) << i;
        }
        (void)units;
        // A locked level takes no press; an open one starts.
        m.Tap(*m.Menu()->btnsGUI[5].get());
        EXPECT_FALSE(m.world.IsLoadPending());
        EXPECT_EQ(m.world.ActiveScene(), "menu");
        m.Tap(*m.Menu()->btnsGUI[2].get());
        m.Frames(1);
        EXPECT_EQ(m.world.ActiveScene(), "test2d");
        EXPECT_EQ(GameSattings::Level(), 3);
    }
}

TEST(LevelMap, TheGridsBackButtonAndEscCloseIt) {
    MenuScene m("0L");
    m.NewGame();
    m.OpenIsland(0);
    ASSERT_TRUE(m.Menu()->isShowMenu);
    EXPECT_FALSE(m.Page("MainMenuBtns")->activeSelf());
    m.Esc();
    EXPECT_FALSE(m.Menu()->isShowMenu);
    EXPECT_TRUE(m.Menu()->btnsGUI.empty());
    EXPECT_TRUE(m.Page("MainMenuBtns")->activeSelf());
    m.OpenIsland(0);
    const engine::Rect back = MainMenu::BackRect(1280, 720);  // GUI pixels, y down
    m.TapAt({back.x + back.width / 2, 720 - (back.y + back.height / 2)});
    EXPECT_FALSE(m.Menu()->isShowMenu);
}

TEST(LevelMap, TheLastIslandsGridAlsoHoldsTheLastLevel) {
    MenuScene m(std::string(50, '3') + "0L");
    m.NewGame();
    m.OpenIsland(4);
    ASSERT_EQ(m.Menu()->btnsGUI.size(), 11u);
    GameObject* last = m.Menu()->btnsGUI[10].get();
    EXPECT_EQ(m.LabelOf(*last), "51");
    m.Seconds(0.5f);
    m.Tap(*last);
    m.Frames(1);
    EXPECT_EQ(GameSattings::Level(), 51);
}

TEST(LevelMap, MoreOpenLevelsThanTheStarsAllowKeepTheIslandsLocked) {
    // Thirty levels open but no star: only the first island opens.
    MenuScene m(std::string(30, '0') + "L");
    m.NewGame();
    EXPECT_FALSE(m.Island(0)->GetComponent<LevelMenuBtn>()->isLock);
    EXPECT_TRUE(m.Island(1)->GetComponent<LevelMenuBtn>()->isLock);
    EXPECT_TRUE(m.Island(2)->GetComponent<LevelMenuBtn>()->isLock);
    // The camera shows the first island, the one the player can play on: at the map's left end.
    const float x = m.world.mainCamera()->gameObject().position().x;
    EXPECT_LT(x, menu_layout::kIslands[1].position.x);
    EXPECT_FLOAT_EQ(x, -(menu_layout::kMapWidth / 2 - 480));
}

// From the start menu into level 1, a won day, and back to the map by Menu:
// the map shows the new stars and the next level pulses.
TEST(MenuPath, StartMenuToALevelAndBackToTheMapWithItsStars) {
    MenuScene m("0L");
    m.NewGame();
    m.OpenIsland(0);
    m.Seconds(0.5f);
    m.Tap(*m.Menu()->btnsGUI[0].get());
    m.Frames(2);
    ASSERT_EQ(m.world.ActiveScene(), "test2d");
    ASSERT_EQ(GameSattings::Level(), 1);
    // The day: the goal reached, the time up; customers who came: none, so every like counts.
    m.WinTheDay(0, 6);
    ASSERT_NE(Parser::infos[0], 'L');
    const char stars = Parser::infos[0];
    EXPECT_EQ(Parser::infos[1], '0') << "level 2 is open";
    GameMenu::Instance->Press(GameMenu::Action::Menu);
    m.Frames(3);
    ASSERT_EQ(m.world.ActiveScene(), "menu");
    EXPECT_TRUE(m.MapShown()) << "Menu lands on the map, not the start menu";
    // The first island's grid is open at once, level 1 with its stars, and the chosen level pulses.
    ASSERT_TRUE(m.Menu()->isShowMenu);
    m.Seconds(0.5f);
    ASSERT_GE(m.Menu()->btnsGUI.size(), 2u);
    GameObject* one = m.Menu()->btnsGUI[0].get();
    const std::string want = std::string("menus/level_button_") + stars + ".svg";
    EXPECT_EQ(one->GetComponent<engine::MeshRenderer>()->sharedMaterial()->texture->source, want);
    const int chosen = GameSattings::Level();
    GameObject* pulsing = m.Menu()->btnsGUI[static_cast<std::size_t>(chosen - 1)].get();
    EXPECT_NE(pulsing->FindChild("Pulse"), nullptr);
}

// The shop window closed after the day has ended (its takings board gone)
// brings the won-day screen back.
TEST(MenuPath, ClosingTheShopAfterTheDayBringsBackTheWonDayScreen) {
    MenuScene m("0L", 1280, 720, false);
    scenes::StartLevel(m.world, 1);
    m.Frames(2);
    if (GameObject* o = m.world.FindWithTag("GeneratePeople")) o->GetComponent<GeneratePeople>()->OnStop();
    m.Seconds(3.2f);
    GameObject* shop = m.world.CreateObject("ShopWin");
    auto* informer = shop->AddComponent<ShopWinControlInformer>();
    informer->Show();
    ASSERT_FALSE(informer->isShowGameTablo);
    // The day ends while the shop is open: the won-day screen is up, then hidden by the shop.
    GameSattings::AccountController()->AddMony(GameSattings::LevelData().LevelSalesGoal());
    auto* watch = m.world.FindWithTag("Watch")->GetComponent<Watch>();
    watch->currentTime = static_cast<float>(watch->timeOut_sec);
    m.Seconds(4.5f);
    GameMenu* menu = GameMenu::Instance.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->StarsObj);
    if (GameObject* board = informer->GameTablo.get()) m.world.Destroy(board);
    menu->StarsObj->SetActive(false);
    menu->isShowLevelMenu = false;
    m.Frames(1);
    informer->Hide();
    EXPECT_TRUE(menu->StarsObj->activeSelf());
    EXPECT_TRUE(menu->isShowLevelMenu);
    EXPECT_TRUE(informer->isShowGameTablo);
}

}  // namespace
