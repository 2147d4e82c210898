// The shop as the player sees it, drawn by the SDL backend on the screen
// shapes the game supports: the window with its list, preview and buy button
// above the slid-down counter, the currency board at the top, the won-day
// screen's shop button beside the day-end buttons. Set SNACK_KEEP_SHOTS to a
// folder to keep the pictures for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "levelflow/watch.h"
#include "menus/items.h"
#include "platform/sdl/sdl_platform.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "scenes/scenes.h"
#include "sdl_screen_shot.h"
#include "temp_data_dir.h"

namespace {

struct Rgb {
    int r, g, b;
};

bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct ShopScreen : ShotScreen {
    ShopScreen(int width, int height, int level) : ShotScreen(width, height) { StartQuietLevel(level); }
    GameMenu& Menu() const { return *GameMenu::Instance.get(); }
    // The colour drawn at a world point.
    Rgb At(const engine::GameObject& o, engine::Vec3 offset = {0, 0, 0}) const {
        const engine::Vec3 p = world.mainCamera()->WorldToScreenPoint(o.position() + offset);
        const int x = std::clamp(static_cast<int>(p.x), 0, w - 1);
        const int y = std::clamp(h - 1 - static_cast<int>(p.y), 0, h - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Whether the object's centre lies on the screen.
    bool OnScreen(const engine::GameObject& o) const {
        const engine::Vec3 p = world.mainCamera()->WorldToScreenPoint(o.position());
        return p.x >= 0 && p.x < static_cast<float>(w) && p.y >= 0 && p.y < static_cast<float>(h);
    }
};

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {{1280, 720, "1280x720"},   {1280, 634, "1280x634"}, {1280, 548, "1280x548"},
                             {2340, 1080, "2340x1080"}, {1080, 2340, "1080x2340"}};

}  // namespace

TEST(ShopScreens, TheShopWindowStandsAboveTheSlidCounterOnEveryScreenShape) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        ShopScreen screen(s.width, s.height, 41);  // five trays on sale
        Parser::Lieks = 120;
        screen.Menu().Press(GameMenu::Action::Shop);
        screen.Seconds(0.2f);
        ASSERT_TRUE(screen.Draw(std::string("shop_") + s.name));

        engine::GameObject* board = screen.world.FindByName("ShopWindow");
        engine::GameObject* buy = screen.world.FindByName("Buy");
        engine::GameObject* rolls = screen.world.FindWithTag("RollsCollection");
        engine::GameObject* currency = screen.world.FindByName("MenuTablo");
        ASSERT_TRUE(board && buy && rolls && currency);
        // The cream paper left of the preview, the buy button's green, the trays
        // still in view under the window, the currency board at the top.
        const float k = board->lossyScale().x;
        const Rgb paper = screen.At(*board, engine::Vec3{-340, 20, 0} * k);
        EXPECT_TRUE(Near(paper, {0xff, 0xf6, 0xe0})) << paper.r << "," << paper.g << "," << paper.b;
        const Rgb green = screen.At(*buy, engine::Vec3{50, 3, 0} * k);
        EXPECT_TRUE(Near(green, {0x6c, 0xc6, 0x5a})) << green.r << "," << green.g << "," << green.b;
        EXPECT_TRUE(screen.OnScreen(*rolls)) << "the trays' row stays in view";
        EXPECT_TRUE(screen.OnScreen(*currency->FindChild("Board")));
        Items* list = screen.world.FindObjectOfType<Items>();
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->Slts.empty());
        engine::GameObject* preview = &list->Slts[0]->gameObject();
        ASSERT_EQ(preview->children().size(), 1u) << "the selected tray is shown large";
        const Rgb tray = screen.At(*preview, engine::Vec3{0, -12, 0} * k);
        EXPECT_FALSE(Near(tray, {0xfb, 0xe9, 0xc4}, 6)) << "something is drawn over the empty spotlight";
        EXPECT_EQ(list->items.size(), 5u);
        for (const engine::ObjRef& e : list->items) EXPECT_TRUE(screen.OnScreen(*e.get())) << e->name;
    }
}

// The world rectangle an object's picture covers (its mesh).
static engine::Rect WorldBox(const engine::GameObject& o) {
    const auto* filter = o.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return {};
    const engine::Vec3 p = o.position(), k = o.lossyScale();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const engine::Vec3& v : filter->mesh->vertices) {
        x0 = std::min(x0, p.x + v.x * k.x), x1 = std::max(x1, p.x + v.x * k.x);
        y0 = std::min(y0, p.y + v.y * k.y), y1 = std::max(y1, p.y + v.y * k.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(ShopScreens, TheWonDayScreenShowsItsShopButtonBesideTheDayEndButtons) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        ShopScreen screen(s.width, s.height, 2);
        GameSattings::AccountController()->AddMony(GameSattings::LevelData().LevelSalesGoal());
        auto* watch = screen.world.FindWithTag("Watch")->GetComponent<Watch>();
        watch->currentTime = static_cast<float>(watch->timeOut_sec);
        screen.Seconds(4.5f);
        ASSERT_TRUE(screen.Draw(std::string("won_shop_") + s.name));
        engine::GameObject* stars = screen.Menu().StarsObj.get();
        ASSERT_NE(stars, nullptr);
        engine::GameObject* button = stars->FindChild("ShopButton");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(screen.OnScreen(*button));
        const float k = button->lossyScale().x;
        const Rgb seen = screen.At(*button, {-16 * k, 9.5f * k, 0});
        EXPECT_TRUE(Near(seen, {0x6c, 0xc6, 0x5a}, 16)) << seen.r << "," << seen.g << "," << seen.b;
        // Not on any of the day-end buttons.
        const engine::Vec3 p = screen.world.mainCamera()->WorldToScreenPoint(button->position());
        const engine::Vec2 gui{p.x, static_cast<float>(s.height) - p.y};
        for (const GameMenu::Button& b : screen.Menu().ButtonsFor(s.width, s.height))
            EXPECT_FALSE(b.rect.Contains(gui));
        // Clear of the board's frame: wholly right of it or wholly under it.
        const engine::Rect boardBox = WorldBox(*stars->FindChild("Board"));
        const engine::Rect buttonBox = WorldBox(*button);
        EXPECT_TRUE(buttonBox.x > boardBox.xMax() || buttonBox.yMax() < boardBox.y)
            << "the button pokes over the board";
    }
}
