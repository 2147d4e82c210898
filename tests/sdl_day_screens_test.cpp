// The pause menu and the two day-end screens as the player sees them, drawn by
// the SDL backend for a wide screen and a tall phone: the buttons in their
// places with their own looks, and the screen's board in front of the dimmed
// level. Set SNACK_KEEP_SHOTS to a folder to keep the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "levelflow/watch.h"
#include "menus/start_menu.h"
#include "platform/sdl/sdl_platform.h"
#include "sdl_screen_shot.h"
#include "progress/account_controller.h"
#include "scenes/scenes.h"
#include "temp_data_dir.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The fill of each round button (its picture's main colour).
Rgb FillOf(GameMenu::Action a) {
    switch (a) {
        case GameMenu::Action::Menu: return {0x9a, 0x6a, 0xd6};
        case GameMenu::Action::Play: return {0x4c, 0xc3, 0x6f};
        case GameMenu::Action::Retry: return {0xff, 0xc9, 0x3c};
        case GameMenu::Action::Next: return {0x4f, 0x9b, 0xe6};
        default: return {0, 0, 0};
    }
}

bool Near(Rgb a, Rgb b, int tolerance = 10) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Screen : ShotScreen {
    Screen(int width, int height, int level) : ShotScreen(width, height) { StartQuietLevel(level); }
    GameMenu& Menu() const { return *GameMenu::Instance.get(); }
    void EndDay(int money) {
        GameSattings::AccountController()->AddMony(money);
        auto* watch = world.FindWithTag("Watch")->GetComponent<Watch>();
        watch->currentTime = static_cast<float>(watch->timeOut_sec);
        Seconds(4.2f);
    }
    // Also that the kept picture is not empty.
    bool Draw(const std::string& name) {
        return ShotScreen::Draw(name) && std::filesystem::file_size(data.File(name + ".png")) > 0;
    }
    // Pixel at x, y counted from the top-left corner.
    Rgb At(float x, float y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Every menu button shows its own look at its place: a point in its fill,
    // left of the icon.
    void ExpectButtons(std::initializer_list<GameMenu::Action> expected) const {
        const GameMenu::Buttons buttons = Menu().ButtonsFor(w, h);
        ASSERT_EQ(buttons.count, expected.size());
        std::size_t i = 0;
        for (GameMenu::Action a : expected) {
            const engine::Rect r = buttons.items[i++].rect;
            const Rgb seen = At(r.x + r.width * 13 / 64, r.y + r.height / 2);
            const Rgb want = FillOf(a);
            EXPECT_TRUE(Near(seen, want)) << "button " << i << " shows (" << seen.r << "," << seen.g << "," << seen.b
                                          << ")";
        }
    }
    // The cream paper of the day-end board, left of its middle.
    void ExpectBoard() const {
        engine::GameObject* screen = Menu().StarsObj ? Menu().StarsObj.get() : world.FindByName("GameOver");
        ASSERT_NE(screen, nullptr);
        const engine::Vec3 p = world.mainCamera()->WorldToScreenPoint(screen->position() + engine::Vec3{-240, 20, 0});
        const Rgb seen = At(p.x, static_cast<float>(h) - p.y);
        EXPECT_TRUE(Near(seen, {0xff, 0xf6, 0xe0})) << "(" << seen.r << "," << seen.g << "," << seen.b << ")";
    }
};

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {{1280, 720, "wide"}, {720, 1440, "phone"}};

TEST(DayScreens, ThePauseMenuDimsTheLevelUnderItsThreeButtons) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Screen screen(s.width, s.height, 2);
        ASSERT_TRUE(screen.Draw(std::string("playing_") + s.name));
        const Rgb sky = screen.At(static_cast<float>(s.width) / 2, 5);
        screen.Menu().Press(GameMenu::Action::Pause);
        ASSERT_TRUE(screen.Draw(std::string("pause_") + s.name));
        screen.ExpectButtons({GameMenu::Action::Menu, GameMenu::Action::Play, GameMenu::Action::Retry});
        const Rgb dim = screen.At(static_cast<float>(s.width) / 2, 5);
        EXPECT_LT(dim.r + dim.g + dim.b, (sky.r + sky.g + sky.b) * 6 / 10) << "the backdrop dims the sky";
    }
}

TEST(DayScreens, TheLostDayShowsItsBoardWithMenuAndRetry) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Screen screen(s.width, s.height, 1);
        screen.EndDay(0);
        ASSERT_TRUE(screen.Draw(std::string("lost_") + s.name));
        screen.ExpectButtons({GameMenu::Action::Menu, GameMenu::Action::Retry});
        screen.ExpectBoard();
    }
}

TEST(DayScreens, TheWonDayShowsItsBoardAndStarsWithMenuRetryAndNext) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Screen screen(s.width, s.height, 1);
        AccountController* account = GameSattings::AccountController();
        for (int i = 0; i < 9; ++i) account->AddCustumer();
        for (int i = 0; i < 7; ++i) account->AddLike();
        screen.EndDay(GameSattings::LevelData().LevelSalesGoal());
        screen.Seconds(2);  // the likes count up and light two stars
        ASSERT_TRUE(screen.Draw(std::string("won_") + s.name));
        screen.ExpectButtons({GameMenu::Action::Menu, GameMenu::Action::Retry, GameMenu::Action::Next});
        screen.ExpectBoard();
    }
}

TEST(DayScreens, TheLevelMapShowsTheOpenLevelsWithTheirLooks) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Screen screen(s.width, s.height, 1);
        screen.EndDay(GameSattings::LevelData().LevelSalesGoal());
        screen.Menu().Press(GameMenu::Action::Menu);
        screen.Seconds(0.8f);  // the first island's grid opens and its buttons glide into place
        ASSERT_EQ(screen.world.ActiveScene(), "menu");
        ASSERT_TRUE(screen.Draw(std::string("map_") + s.name));
        for (const char* name : {"Level1", "Level2", "Level3"}) {
            engine::GameObject* tile = screen.world.FindByName(name);
            ASSERT_NE(tile, nullptr) << name;
            // The tile's face, left of its number: cream when open, grey when locked.
            const engine::Vec3 p = MenuScreenCamera(screen.world)->WorldToScreenPoint(tile->TransformPoint({-30, 0, 0}));
            const Rgb seen = screen.At(p.x, static_cast<float>(screen.h) - p.y);
            const Rgb want = std::string(name) == "Level3" ? Rgb{0xe6, 0xdd, 0xd0} : Rgb{0xff, 0xf6, 0xe0};
            EXPECT_TRUE(Near(seen, want, 16)) << name << " (" << seen.r << "," << seen.g << "," << seen.b << ")";
        }
    }
}

}  // namespace
