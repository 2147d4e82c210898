// The start menu, the level map of each island and a locked island's message
// as the player sees them, drawn by the SDL backend at the screen shapes the
// game supports. Set SNACK_KEEP_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/game_sattings.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_drag_camera.h"
#include "engine/ui_label.h"
#include "engine/world.h"
#include "menus/main_menu.h"
#include "menus/main_menu_controller.h"
#include "menus/start_menu.h"
#include "platform/sdl/sdl_platform.h"
#include "progress/parser.h"
#include "scenes/menu_layout.h"
#include "scenes/scenes.h"
#include "sdl_screen_shot.h"
#include "temp_data_dir.h"

namespace {

// Checks the menus by single pixels: a MenuScreen starts the menu scene on a given level text, the
// test drives it by taps or direct calls, Draw takes the picture, and At reads one point of it for
// Near or Contrast to judge. At sees only the last picture drawn, so every change must be followed
// by Draw before it is sampled. ScreenOf, Tap and At share coordinates counted from the
// bottom-left corner, which lets a position found by a camera be tapped or sampled as it is.
struct Rgb {
    int r, g, b;
};

// Each channel is judged by itself. The default of 12 keeps the two tile faces apart: cream ff f6
// e0 and grey e6 dd d0 differ by 25 in red, so no pixel can pass for both.
bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The contrast ratio of two colours as the web's accessibility rules reckon it.
double Luminance(Rgb c) {
    // Undoes the sRGB curve, as the weights below hold for linear light only. Channel values up to
    // 10 (10 / 255 = 0.0392) take the straight part, 11 and above the power.
    auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The brighter colour goes on top, so the order of the arguments does not matter and the result is
// at least 1. Black against white gives 1.05 / 0.05 = 21.
double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct MenuScreen : ShotScreen {
    // `levels`: the saved level text (stars per level, 'L' locked).
    MenuScreen(int width, int height, const std::string& levels) : ShotScreen(width, height) {
        // Load comes first, so that the test's own levels, set after it, are the ones that stand
        // when the scene starts.
        Parser::Load();
        Parser::levelsInfo = levels;
        Parser::infos.assign(levels.begin(), levels.end());
        // Pads the list so that levels past the end of the text read as locked: "3212L" gives 155
        // entries.
        Parser::infos.insert(Parser::infos.end(), 150, 'L');
        // A zero-based index, 4 for "3212L", which is level 5. The text must hold an 'L'; without
        // one the cast would not give a usable index.
        Parser::firstLock = static_cast<int>(levels.find('L'));
        scenes::RegisterGameScenes(world);
        scenes::StartMenu(world);
        Seconds(1);
    }
    // Pixel at a screen point (origin bottom-left, as the engine's).
    Rgb At(engine::Vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, w - 1);
        // The picture's rows run from the top, so y is turned over: on a 720 high screen y 420 is
        // row 299. A point off the screen reads the nearest edge pixel instead of memory outside
        // the picture.
        const int y = std::clamp(h - 1 - static_cast<int>(p.y), 0, h - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The camera must be the one that shows the object: the main camera for islands,
    // MenuScreenCamera for buttons and tiles.
    engine::Vec2 ScreenOf(const engine::GameObject& o, const engine::Camera& cam) const {
        const engine::Vec3 s = cam.WorldToScreenPoint(o.position());
        return {s.x, s.y};
    }
    // Press and release go into two successive frames at the same point, so the world sees a tap
    // and not a drag.
    void Tap(engine::Vec2 p) {
        world.QueuePointer({engine::PointerEvent::Kind::Down, p});
        world.Step(1.0f / 60);
        world.QueuePointer({engine::PointerEvent::Kind::Up, p});
        world.Step(1.0f / 60);
    }
    // A failed ASSERT here leaves only this helper; the calling test still goes on.
    void OpenMap() {
        auto* start = world.FindObjectOfType<StartMenu>();
        ASSERT_NE(start, nullptr);
        start->NewGame();
        Seconds(1);
    }
};

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {{1280, 720, "1280x720"}, {1280, 634, "1280x634"}, {1280, 548, "1280x548"},
                             {2340, 1080, "2340x1080"}, {1080, 2340, "1080x2340"}};

// Levels 1 to 4 won with 3 + 2 + 1 + 2 = 8 stars, level 5 locked.
const char* kSomeStars = "3212L";

TEST(MenuScreens, TheStartMenuShowsItsThreeButtonsInAColumn) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        MenuScreen screen(s.width, s.height, kSomeStars);
        ASSERT_TRUE(screen.Draw(std::string("start_menu_") + s.name));
        auto* start = screen.world.FindObjectOfType<StartMenu>();
        ASSERT_NE(start, nullptr);
        engine::Camera* ui = MenuScreenCamera(screen.world);
        // Starts above any screen, so the first button passes; y grows upwards, so each later
        // button must lie lower.
        float lastY = 1e9f;
        for (const engine::ObjRef* b : {&start->TrainingBtnGO, &start->NewGameBtnGO, &start->ExitBtnGO}) {
            const engine::Vec2 at = screen.ScreenOf(*b->get(), *ui);
            EXPECT_LT(at.y, lastY) << "Training on top, Exit at the bottom";
            lastY = at.y;
            // The cream face, left of the caption.
            const Rgb face = screen.At({at.x - static_cast<float>(start->btnWidth) * 0.4f, at.y});
            EXPECT_TRUE(Near(face, {0xff, 0xf6, 0xe0})) << face.r << "," << face.g << "," << face.b;
        }
    }
}

TEST(MenuScreens, ExitOffersTheRateWindowOverTheStartMenu) {
    MenuScreen screen(1280, 720, kSomeStars);
    // Set after the constructor, which runs Parser::Load, and before Exit, which here must open
    // the window rather than ask to quit.
    Parser::IsEstimate = true;
    auto* start = screen.world.FindObjectOfType<StartMenu>();
    start->Exit();
    screen.Seconds(0.2f);
    ASSERT_TRUE(screen.Draw("rate_window"));
    EXPECT_FALSE(screen.world.quitRequested());
    EXPECT_FALSE(start->SoundBtnGO->activeSelf()) << "the sound switch waits until the window closes";
    const Rgb paper = screen.At({640 - 220, 360 + 60});
    EXPECT_TRUE(Near(paper, {0xff, 0xf6, 0xe0})) << paper.r << "," << paper.g << "," << paper.b;
}

TEST(MenuScreens, AfterTheLastLevelTheMapSaysEveryLevelIsDone) {
    // Levels 1 to 51 have three stars, level 52 is open with none, and the first lock is at index
    // 52.
    MenuScreen screen(1280, 720, std::string(51, '3') + "0L");
    GameSattings::SetLevel(51);
    GameSattings::MenuState = MenuState::LevelMenu;  // as Next after level 51 leaves it
    // The constructor has already started the menu, so the scene is loaded again to take up the
    // level and state set above.
    screen.world.LoadSceneNow("menu");
    screen.Seconds(0.6f);
    ASSERT_NE(screen.world.FindByName("AllLevelsDone"), nullptr);
    ASSERT_TRUE(screen.Draw("all_levels_done"));
    const Rgb paper = screen.At({640 - 220, 360 + 60});
    EXPECT_TRUE(Near(paper, {0xff, 0xf6, 0xe0})) << paper.r << "," << paper.g << "," << paper.b;
}

TEST(MenuScreens, EachIslandOnTheMapAndALockedIslandsMessage) {
    // Every level of the first four islands won with two stars: islands 1 to 5 open.
    const std::string levels = std::string(40, '2') + "0L";
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        MenuScreen screen(s.width, s.height, levels);
        screen.OpenMap();
        engine::Camera* cam = screen.world.mainCamera();
        auto* drag = screen.world.FindByName("MainMenuBtns")->GetComponent<engine::UIDragCamera>();
        for (const menu_layout::Island& isl : menu_layout::kIslands) {
            // The island must be in view before it is sampled, since At would otherwise clamp to
            // an edge pixel.
            drag->MoveTo(isl.position.x, 0);
            std::string file = std::string("map_") + isl.name + "_" + s.name;
            std::replace(file.begin(), file.end(), ' ', '_');
            ASSERT_TRUE(screen.Draw(file));
            engine::GameObject* o = screen.world.FindByName(isl.name);
            ASSERT_NE(o, nullptr);
            const Rgb land = screen.At(screen.ScreenOf(*o, *cam) + engine::Vec2{-60, -40});
            // The check is that the colour differs, so the wide tolerance makes it stricter:
            // slightly shaded sea still counts as sea.
            EXPECT_FALSE(Near(land, {0x3f, 0xa7, 0xd6}, 30)) << isl.name << " is drawn over the sea";
        }
        // The title reads: cream letters on the plate behind them, at least 4.5 : 1.
        engine::GameObject* plate = screen.world.FindByName("TitlePlate");
        ASSERT_NE(plate, nullptr);
        // Left of the text, inside the plate.
        const engine::Vec3 p = MenuScreenCamera(screen.world)->WorldToScreenPoint(plate->TransformPoint({-190, -6, 0}));
        // Read from the last island's picture, the latest one drawn.
        const Rgb behind = screen.At({p.x, p.y});
        const engine::Color ink = menu_layout::kCream;
        // The ink comes from the layout's constant, scaled from 0..1 to 0..255, because a pixel
        // sampled on a thin letter could be blended with the plate.
        const Rgb letters{static_cast<int>(ink.r * 255), static_cast<int>(ink.g * 255), static_cast<int>(ink.b * 255)};
        EXPECT_GE(Contrast(letters, behind), 4.5) << behind.r << "," << behind.g << "," << behind.b;
    }
    {
        SCOPED_TRACE("a locked island");
        MenuScreen screen(1280, 720, kSomeStars);
        screen.OpenMap();
        auto* drag = screen.world.FindByName("MainMenuBtns")->GetComponent<engine::UIDragCamera>();
        drag->MoveTo(menu_layout::kIslands[1].position.x, 0);
        screen.Seconds(0.5f);
        engine::GameObject* island = screen.world.FindByName(menu_layout::kIslands[1].name);
        // The tap point is worked out after the camera has moved, as the island's place on the
        // screen depends on it.
        screen.Tap(screen.ScreenOf(*island, *screen.world.mainCamera()));
        ASSERT_EQ(MainMenuController::Instance->CurrentState(), MainMenuState::UnlockIslandsWin);
        ASSERT_TRUE(screen.Draw("map_locked_island_message"));
        // With the 8 stars of kSomeStars, 12 missing makes 20 in all.
        EXPECT_EQ(screen.world.FindByName("UnlockIslandsWin")->GetComponent<UnlockIslandsWinControlInformer>()->MessageFont->text(),
                  "You are missing only 12@ to open the island");
        // The cream paper of the window at the middle of the screen, left of the text.
        const Rgb paper = screen.At({640 - 220, 360 + 60});
        EXPECT_TRUE(Near(paper, {0xff, 0xf6, 0xe0})) << paper.r << "," << paper.g << "," << paper.b;
    }
}

TEST(MenuScreens, AnIslandsLevelGridWithItsStarsNumbersAndLocks) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        MenuScreen screen(s.width, s.height, kSomeStars);
        screen.OpenMap();
        auto* menu = screen.world.FindWithTag("MainMenu")->GetComponent<MainMenu>();
        engine::GameObject* desert = screen.world.FindByName(menu_layout::kIslands[0].name);
        screen.Tap(screen.ScreenOf(*desert, *screen.world.mainCamera()));
        ASSERT_TRUE(menu->isShowMenu);
        screen.Seconds(1);
        ASSERT_TRUE(screen.Draw(std::string("grid_") + s.name));
        ASSERT_EQ(menu->btnsGUI.size(), 10u);
        engine::Camera* ui = MenuScreenCamera(screen.world);
        // Level 1 (three stars) and level 5 (locked) show their own looks at their places.
        const engine::Vec2 one = screen.ScreenOf(*menu->btnsGUI[0].get(), *ui);
        const engine::Vec2 five = screen.ScreenOf(*menu->btnsGUI[4].get(), *ui);
        const MainMenu::GridLayout g = MainMenu::Layout(s.width, s.height);
        // Ties the tile that is drawn to the computed grid: the first cell's centre, within two
        // pixels and across only.
        EXPECT_NEAR(one.x, g.Centre(0, 0, s.height).x, 2);
        const Rgb face = screen.At(one + engine::Vec2{-static_cast<float>(g.w) * 0.3f, 0});
        EXPECT_TRUE(Near(face, {0xff, 0xf6, 0xe0})) << face.r << "," << face.g << "," << face.b;
        const Rgb grey = screen.At(five + engine::Vec2{-static_cast<float>(g.w) * 0.3f, 0});
        EXPECT_TRUE(Near(grey, {0xe6, 0xdd, 0xd0})) << grey.r << "," << grey.g << "," << grey.b;
    }
}

}  // namespace
