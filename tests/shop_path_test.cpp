// The whole way through the pointer, as a player goes: the start menu, the
// map, level 1 won, the map with its stars, level 2, the shop, a tray bought
// with the likes of the first day, and the next level starting with it.
#include <gtest/gtest.h>

#include <string>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_drag_camera.h"
#include "engine/world.h"
#include "kitchen/point_info.h"
#include "levelflow/game_menu.h"
#include "levelflow/watch.h"
#include "menus/items.h"
#include "menus/main_menu.h"
#include "menus/start_menu.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "scenes/menu_layout.h"
#include "scenes/scenes.h"
#include "menu_buttons.h"
#include "pointer_play.h"
#include "temp_data_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Plays the game with the pointer alone in a 1280 by 720 view, on top of the taps, waits and
// day-winning of PointerPlay. The scenes are registered before the start menu is built, because
// the test later moves between "menu" and "test2d", and one frame runs so that the menu is up
// before the first tap.
struct Player : PointerPlay {
    Player() : PointerPlay(1280, 720) {
        scenes::RegisterGameScenes(world);
        scenes::StartMenu(world);
        Frames(1);
    }
    // Looks the map up afresh on each call, so after a scene change it finds the one now in the
    // world. The found object is used without a null check, so call this only while the map scene
    // is active.
    MainMenu* Map() const { return world.FindWithTag("MainMenu")->GetComponent<MainMenu>(); }
    GameMenu* Menu() const { return GameMenu::Instance.get(); }
    // One of the in-level menu's buttons, pressed where it is drawn.
    bool Press(GameMenu::Action a) {
        // The frame runs first so that the button's point comes from the menu as it stands now. If
        // the button is not on offer, nothing is tapped and false is returned.
        Frames(1);
        const std::optional<engine::Vec2> p = MenuButtonPoint(world, a);
        if (p) TapAt(*p);
        return p.has_value();
    }
    void OpenFirstIsland() {
        // The camera is brought to the island's x before the tap, since a tap lands where the
        // object appears on screen. The waits around it leave time for the move and for what the
        // tap opens.
        Page("MainMenuBtns")->GetComponent<engine::UIDragCamera>()->MoveTo(menu_layout::kIslands[0].position.x, 0);
        Seconds(0.4f);
        Tap(*Page(menu_layout::kIslands[0].name));
        Seconds(1.0f);
    }
    // The won-day board counts the likes up and saves the day.
    void WinTheDay(int likes) { PointerPlay::WinTheDay(likes, 8); }
    // Counts direct children that carry a PointInfo. A null tray counts as 0, so a missing tray
    // fails the comparison and does not crash.
    static std::size_t Slots(const GameObject* tray) {
        std::size_t n = 0;
        if (tray)
            for (const GameObject* c : tray->children())
                if (c->GetComponent<PointInfo>()) ++n;
        return n;
    }
};

}  // namespace

TEST(ShopPath, StartMenuMapLevelOneWonMapShopBuyAndTheNextLevelHasTheEnlargedTray) {
    Player p;
    p.Seconds(0.6f);
    p.Tap(*p.world.FindObjectOfType<StartMenu>()->NewGameBtnGO.get());
    p.Frames(2);
    p.OpenFirstIsland();
    p.Tap(*p.Map()->btnsGUI[0].get());
    p.Frames(2);
    ASSERT_EQ(p.world.ActiveScene(), "test2d");
    ASSERT_EQ(GameSattings::Level(), 1);
    // Kept as a baseline, so the later checks hold whatever balance the game starts with: plus 30
    // after the day, then back to this value after a purchase of 30.
    const int likesBefore = Parser::Lieks;

    p.WinTheDay(30);
    EXPECT_EQ(Parser::Lieks, likesBefore + 30) << "the day's likes are the player's";
    ASSERT_TRUE(p.Press(GameMenu::Action::Menu));
    p.Frames(3);
    ASSERT_EQ(p.world.ActiveScene(), "menu");
    p.Seconds(1.0f);
    ASSERT_GE(p.Map()->btnsGUI.size(), 2u);
    // The level's character in the record is also part of the picture's name: '2' would give
    // "menus/level_button_2.svg".
    const std::string stars = std::string("menus/level_button_") + Parser::infos[0] + ".svg";
    EXPECT_NE(Parser::infos[0], '0') << "level 1 was won with stars";
    EXPECT_EQ(p.Map()->btnsGUI[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->texture->source, stars)
        << "the map shows level 1's stars";

    p.Tap(*p.Map()->btnsGUI[1].get());
    p.Frames(2);
    ASSERT_EQ(p.world.ActiveScene(), "test2d");
    ASSERT_EQ(GameSattings::Level(), 2);
    // With the spawner stopped, no new customers disturb the counter while the test shops.
    if (GameObject* o = p.world.FindWithTag("GeneratePeople")) o->GetComponent<GeneratePeople>()->OnStop();
    p.Seconds(3.2f);
    ASSERT_EQ(Player::Slots(p.world.FindWithTag("RollsCollection")), 3u);

    ASSERT_TRUE(p.Press(GameMenu::Action::Shop));
    // The list selects its first entry some frames after the shop opens, so the selection is read
    // only after this wait.
    p.Frames(8);
    Items* list = p.world.FindObjectOfType<Items>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->currentSelectedType, ItemsType::SausagesButtom) << "the rolls, sold from level 2, come first";
    p.Tap(*list->BuyBtn.get());
    EXPECT_EQ(Parser::Lieks, likesBefore) << "30 likes spent";
    EXPECT_EQ(Player::Slots(p.world.FindWithTag("RollsCollection")), 4u) << "in place at once";
    p.Tap(*p.world.FindByName("Back"));
    EXPECT_FALSE(p.Menu()->isShowShop());

    // A day without likes, so the tray seen in level 3 can come only from the earlier purchase.
    p.WinTheDay(0);
    ASSERT_TRUE(p.Menu()->isShowLevelMenu) << "the day ends after a visit to the shop";
    ASSERT_TRUE(p.Press(GameMenu::Action::Next));
    p.Frames(3);
    ASSERT_EQ(GameSattings::Level(), 3);
    EXPECT_EQ(Player::Slots(p.world.FindWithTag("RollsCollection")), 4u) << "the next level starts with it";
    EXPECT_EQ(Player::Slots(p.world.FindWithTag("SausagesCollection")), 3u) << "not bought";
}
