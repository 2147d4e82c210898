// The shop's enlarged trays at the real counter: installed at every level
// start for the bought items the level uses, swapped in at once by a
// purchase (keeping what lay on the old tray), once per level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_sattings.h"
#include "kitchen/collections.h"
#include "kitchen/container.h"
#include "kitchen/point_info.h"
#include "levelflow/game_menu.h"
#include "menus/buy_btn.h"
#include "progress/parser.h"
#include "scene_driver.h"

using engine::GameObject;

namespace {

// A slot is a direct child with a PointInfo; other children are passed over. A null tray gives 0,
// which lets a test check for an absent tray by comparing with 0.
std::size_t SlotCount(const GameObject* tray) {
    std::size_t n = 0;
    if (tray)
        for (const GameObject* c : tray->children())
            if (c->GetComponent<PointInfo>()) ++n;
    return n;
}

// Sets the bought flags directly, without a price being paid or a tray being swapped. The flags
// show at the counter only when a level starts afterwards, so a restart or the next level has to
// follow. The enum value is the index, and at() throws if it lies outside the record.
void MarkBought(std::initializer_list<ItemsType> items) {
    for (ItemsType t : items) Parser::ShopInfo.at(static_cast<std::size_t>(t)) = true;
}

// Finds the BuyBtn on the settings object, the one that holds the tray templates and does the
// swapping, so the tests can call it with no shop window open. Null when the object or the
// component is absent.
BuyBtn* SettingsShop(engine::World& w) {
    GameObject* o = w.FindWithTag("GameSattings");
    return o ? o->GetComponent<BuyBtn>() : nullptr;
}

// The level starts again in a fresh scene, as Retry does.
void Retry(SceneDriver& game) {
    // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
    ASSERT_TRUE(GameMenu::Instance);
    GameMenu::Instance->ReTryLevel();
    game.Frames(3);
}

// One level with the trays to look for and the slot count wanted for each.
struct LevelCase {
    int level;
    std::vector<std::pair<const char*, std::size_t>> slots;  // tag, slots after every item is bought
};

}  // namespace

TEST(ShopTrays, EveryBoughtTrayTheLevelUsesIsInPlaceAtTheLevelStart) {
    // The enlarged size is not the same for each tray: most rows want 4 slots, but at level 41 the
    // potatoes want 6 and the onions 2. No onion item is marked as bought below, yet that tray is
    // checked along with the rest.
    const LevelCase cases[] = {
        {1, {{"RollsCollection", 4}, {"SausagesCollection", 4}}},
        {7, {{"RollsCollection", 4}, {"SausagesCollection", 4}, {"ButtonsCollection", 4}, {"MeatsCollection", 4}}},
        {11, {{"FishCollection", 4}, {"DisheCollection", 4}}},
        {21, {{"MushroomsCollection", 4}, {"DisheCollection", 4}}},
        {41, {{"SteakCollection", 4}, {"DisheCollection", 4}, {"PotatoesCollection", 6}, {"OnionsCollection", 2}}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SceneDriver game(c.level);
        // The level has already started by now, so these flags take effect through the Retry
        // below. The same nine items are marked in each case, which also shows that a bought item
        // the level has no use for does no harm.
        MarkBought({ItemsType::Sausages, ItemsType::Meats, ItemsType::SausagesButtom, ItemsType::MeatsButtom,
                    ItemsType::Fish, ItemsType::Dishe, ItemsType::FrenchFries, ItemsType::Mushroom,
                    ItemsType::Steak});
        // Cleared just before the restart, so the error check further down sees messages from the
        // restart alone.
        engine::Log::Clear();
        Retry(game);
        for (const auto& [tag, slots] : c.slots) {
            const auto found = game.world.FindObjectsWithTag(tag);
            // Exactly one object with the tag means that the enlarged tray replaced the standard
            // one and does not stand beside it.
            ASSERT_EQ(found.size(), 1u) << tag;
            EXPECT_EQ(SlotCount(found[0]), slots) << tag;
        }
        EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "tagName")) << "a tray was missing";
        // Trays the level does not use stay removed.
        if (c.level == 1) {
            EXPECT_EQ(game.world.FindWithTag("FishCollection"), nullptr);
            EXPECT_EQ(game.world.FindWithTag("PotatoesCollection"), nullptr);
        }
    }
}

TEST(ShopTrays, ABoughtTrayIsInPlaceAfterARestartAndInTheNextLevel) {
    SceneDriver game(6);
    MarkBought({ItemsType::SausagesButtom});
    Retry(game);
    EXPECT_EQ(SlotCount(game.world.FindWithTag("RollsCollection")), 4u) << "after a restart";
    // The lookup finds no tray here, and SlotCount turns that null into 0.
    EXPECT_EQ(SlotCount(game.world.FindWithTag("ButtonsCollection")), 0u) << "level 6 has no buns";

    // Marked while level 6 is still running, so the flag has to carry over into the start of level
    // 7.
    MarkBought({ItemsType::MeatsButtom});
    GameMenu::Instance->NextLevel();
    game.Frames(3);
    ASSERT_EQ(GameSattings::Level(), 7);
    EXPECT_EQ(SlotCount(game.world.FindWithTag("RollsCollection")), 4u) << "in the next level";
    EXPECT_EQ(SlotCount(game.world.FindWithTag("ButtonsCollection")), 4u) << "bought earlier, used from level 7";
    EXPECT_EQ(SlotCount(game.world.FindWithTag("MeatsCollection")), 3u) << "not bought";

    // A tap on the enlarged tray hands out into its first slot, at the smaller size.
    GameObject* rolls = game.world.FindWithTag("RollsCollection");
    game.Tap(*rolls);
    GameObject* roll = ItemIn(rolls->FindChild("Point1"));
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->tag, "Roll");
    EXPECT_LT(roll->lossyScale().x, 1.0f);
}

TEST(ShopTrays, CheckItemInstallsOncePerLevelAndDishesGoWithAnyDish) {
    // Level 11 uses plates without being named after them, so it suits the check that the plate
    // upgrade goes with a dish.
    SceneDriver game(11);  // hot dogs and fish dishes
    BuyBtn* shop = SettingsShop(game.world);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->Bays.empty()) << "nothing bought yet";

    GameObject* plates = game.world.FindWithTag("DisheCollection");
    ASSERT_EQ(SlotCount(plates), 3u);
    shop->CheckItem(ItemsType::Dishe);
    // A frame passes before the lookup so that the swap is complete and the tag leads to the new
    // tray.
    game.Frames(1);
    GameObject* enlarged = game.world.FindWithTag("DisheCollection");
    ASSERT_NE(enlarged, nullptr);
    EXPECT_NE(enlarged, plates);
    EXPECT_EQ(SlotCount(enlarged), 4u);
    EXPECT_EQ(enlarged->position(), engine::Vec3(-290, -40, 30)) << "where the standard tray stood";

    // A reference is kept, not a bare pointer: had the second call replaced the tray, first.get()
    // would no longer match the object found by tag.
    const engine::ObjRef first = enlarged->ref();
    shop->CheckItem(ItemsType::Dishe);
    game.Frames(1);
    EXPECT_EQ(game.world.FindWithTag("DisheCollection"), first.get()) << "a second CheckItem changes nothing";
    EXPECT_EQ(game.world.FindObjectsWithTag("DisheCollection").size(), 1u);

    // Items the level does not use, and kinds outside the nine, are noted and change nothing.
    engine::Log::Clear();
    shop->CheckItem(ItemsType::Steak);
    shop->CheckItem(static_cast<ItemsType>(42));
    // Bays holds the kinds already handled, in order of arrival. Dishe was passed twice but stands
    // here once, while the unused Steak and the out-of-range 42 are recorded too.
    EXPECT_EQ(shop->Bays, (std::vector<ItemsType>{ItemsType::Dishe, ItemsType::Steak, static_cast<ItemsType>(42)}));
    EXPECT_EQ(engine::Log::Entries().size(), 0u);
}

TEST(ShopTrays, WhatLiesOnTheOldTrayMovesToTheEnlargedOne) {
    SceneDriver game(2);
    GameObject* rolls = game.world.FindWithTag("RollsCollection");
    GameObject* sausages = game.world.FindWithTag("SausagesCollection");
    // Two taps fill Point1 and Point2 of the roll tray, and one tap puts a sausage on Point1 of
    // the other.
    game.Tap(*rolls);
    game.Tap(*rolls);
    game.Tap(*sausages);
    // The roll on the second slot is followed, since it also shows whether the order is kept: it
    // must come out on Point2 again, not on the first free slot.
    GameObject* roll = ItemIn(rolls->FindChild("Point2"));
    GameObject* sausage = ItemIn(sausages->FindChild("Point1"));
    ASSERT_TRUE(roll && sausage);
    // References turn false once their object is destroyed, so they tell a moved item from one
    // that was thrown away and made anew.
    const engine::ObjRef rollRef = roll->ref(), sausageRef = sausage->ref();
    game.Seconds(3);

    BuyBtn* shop = SettingsShop(game.world);
    shop->CheckItem(ItemsType::SausagesButtom);
    shop->CheckItem(ItemsType::Sausages);
    game.Frames(1);

    GameObject* newRolls = game.world.FindWithTag("RollsCollection");
    GameObject* newSausages = game.world.FindWithTag("SausagesCollection");
    ASSERT_TRUE(newRolls && newSausages);
    ASSERT_TRUE(rollRef && sausageRef) << "the roll and the sausage being cooked are kept";
    EXPECT_EQ(rollRef->parent(), newRolls->FindChild("Point2")) << "slots are taken in order";
    EXPECT_EQ(ItemIn(newRolls->FindChild("Point1")) != nullptr, true);
    EXPECT_EQ(sausageRef->parent(), newSausages->FindChild("Point1"));
    EXPECT_EQ(sausageRef->position(), newSausages->FindChild("Point1")->position());
    // The slot's own record has to follow the move: taken where the sausage now lies, free where
    // nothing was put.
    EXPECT_TRUE(newSausages->FindChild("Point1")->GetComponent<PointInfo>()->Busy());
    EXPECT_FALSE(newSausages->FindChild("Point2")->GetComponent<PointInfo>()->Busy());

    // The kept sausage goes on cooking and still goes into the kept roll.
    game.Seconds(5);
    // The cooking time is split around the swap, 3 seconds before it and 5 after, so about 8
    // seconds lie behind the sausage when it is dragged to the roll.
    game.Drag(*sausageRef.get(), *rollRef.get());
    auto* container = rollRef->GetComponent<Container>();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GatStateSausage(), 3);
    // Taking the sausage away frees the new slot, just as it would on a standard tray.
    EXPECT_FALSE(newSausages->FindChild("Point1")->GetComponent<PointInfo>()->Busy());
}

TEST(ShopTrays, AMissingTemplateOrTrayIsLoggedAndTheStandardTrayStays) {
    SceneDriver game(2);
    BuyBtn* shop = SettingsShop(game.world);
    GameObject* rolls = game.world.FindWithTag("RollsCollection");
    engine::Log::Clear();
    // The two failures are tried in turn: first no template for a tray that exists, then a good
    // template for a tag that no object has. Each is told apart by its own log text.
    shop->SetInSceneItem(nullptr, "RollsCollection");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "prefub == null -> tagName = RollsCollection"));
    shop->SetInSceneItem(shop->Rolls4x, "NoSuchTray");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "tagName = NoSuchTray"));
    game.Frames(1);
    // The same pointer as before both calls, so the standard tray was neither removed nor rebuilt.
    EXPECT_EQ(game.world.FindWithTag("RollsCollection"), rolls);
}
