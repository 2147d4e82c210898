// A hot dog put together at the real counter, through the pointer only.
#include <gtest/gtest.h>

#include "kitchen/container.h"
#include "kitchen/point_info.h"
#include "scene_driver.h"

namespace {

// Each step needs the one before it: the roll must lie in its slot to receive the sausage, and the
// sausage must cook before it is dragged.
TEST(HotDogScene, RollSausageAndKetchupMakeAHotDog) {
    SceneDriver game(2);
    engine::GameObject* rolls = game.world.FindWithTag("RollsCollection");
    engine::GameObject* sausages = game.world.FindWithTag("SausagesCollection");
    engine::GameObject* ketchup = game.world.FindWithTag("Ketchup");
    ASSERT_TRUE(rolls && sausages && ketchup);

    game.Tap(*rolls);
    engine::GameObject* rollSlot = rolls->FindChild("Point1");
    engine::GameObject* roll = ItemIn(rollSlot);
    ASSERT_NE(roll, nullptr) << "a tap on the tray puts a roll in the first slot";
    EXPECT_EQ(roll->tag, "Roll");

    game.Tap(*sausages);
    engine::GameObject* grillSlot = sausages->FindChild("Point1");
    // The pointer is kept because the drag below starts from this very object, after the wait.
    engine::GameObject* sausage = ItemIn(grillSlot);
    ASSERT_NE(sausage, nullptr);
    EXPECT_TRUE(grillSlot->GetComponent<PointInfo>()->Busy());

    // The wait counts from the tap that laid the sausage down, so 8 s is at least 1.3 s past
    // ready. A shorter wait could change the state of 3 expected below.
    game.Seconds(8);  // ready from 6.7 s until it starts to smoke
    game.Drag(*sausage, *roll);
    auto* container = roll->GetComponent<Container>();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GatStateSausage(), 3) << "the sausage went in ready";
    EXPECT_FALSE(grillSlot->GetComponent<PointInfo>()->Busy()) << "the grill place is free again";
    // The place is already free right after the drop, but the slot's children are looked at only
    // after one more frame, which gives the removal time to take effect.
    game.Frames(1);
    EXPECT_TRUE(grillSlot->children().empty()) << "the sausage itself is gone from the grill";

    // Taken before the drag, since the drag moves the bottle.
    const engine::Vec3 bottleHome = ketchup->position();
    game.Drag(*ketchup, *roll);  // the finger goes over the roll; the bottle hangs above it
    EXPECT_EQ(container->GatStateKetchup(), 1);
    EXPECT_EQ(ketchup->position(), bottleHome) << "the bottle goes home";

    EXPECT_TRUE(rollSlot->GetComponent<PointInfo>()->Busy()) << "the hot dog waits in its slot";
    EXPECT_EQ(roll->position().x, rollSlot->position().x);
    // One tap fills one slot, so the second must still be free.
    EXPECT_FALSE(rolls->FindChild("Point2")->GetComponent<PointInfo>()->Busy());
}

}  // namespace
