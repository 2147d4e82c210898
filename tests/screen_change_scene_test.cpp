// The real counter when the screen changes under the player: a window that
// starts too small to measure, and a bottle held while the window is resized.
#include <gtest/gtest.h>

#include "engine/render.h"
#include "kitchen/move_component.h"
#include "kitchen/point_info.h"
#include "presentation/sample_sprite.h"
#include "scene_driver.h"

namespace {

using engine::PointerEvent;

// A screen 1 pixel high at start (a recording or an odd window manager can
// give one) must not leave the camera without a size once the window is real.
// Level 2: level 1's tutorial keeps the trays locked for the first seconds.
TEST(ScreenChangeScene, AScreenOnePixelHighAtStartRecoversOnResize) {
    SceneDriver s(2, 1280, 1);
    s.world.SetScreenSize(1280, 720);
    s.Frames(2);
    ASSERT_NE(s.world.mainCamera(), nullptr);
    EXPECT_FLOAT_EQ(s.world.mainCamera()->orthographicSize, 282) << "the view's 564 units up 720 pixels";

    // A tap on the rolls tray reaches the tray, not whatever lies at the middle.
    engine::GameObject* rolls = s.world.FindWithTag("RollsCollection");
    ASSERT_NE(rolls, nullptr);
    s.Tap(*rolls);
    EXPECT_NE(ItemIn(rolls->FindChild("Point1")), nullptr) << "the tray handed out a roll";

    // Pictures made on the tiny screen still have their pixel size.
    auto* sprite = rolls->FindChild("Picture")->GetComponent<SampleSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_GT(sprite->Size().x, 50);
}

// Level 2 offers ketchup. The bottle is held while the window changes size and
// let go over empty counter: it goes back onto its holder in the new corner.
TEST(ScreenChangeScene, ABottleHeldDuringAResizeGoesHomeToItsHolder) {
    SceneDriver s(2);
    engine::GameObject* bottle = s.world.FindWithTag("Ketchup");
    ASSERT_NE(bottle, nullptr);
    engine::GameObject* holder = bottle->parent();
    ASSERT_NE(holder, nullptr);
    const engine::Vec3 offset = bottle->position() - holder->position();

    const engine::Vec2 at = s.ScreenOf(*bottle);
    s.Pointer(PointerEvent::Kind::Move, at);
    s.Pointer(PointerEvent::Kind::Down, at);
    s.Frames(1);
    s.Pointer(PointerEvent::Kind::Move, {640, 400});
    s.Frames(1);
    ASSERT_TRUE(bottle->GetComponent<MoveComponent>()->ClickDown);

    s.world.SetScreenSize(1920, 1080);
    s.Frames(1);
    s.Pointer(PointerEvent::Kind::Move, {960, 600});
    s.Frames(1);
    s.Pointer(PointerEvent::Kind::Up, {960, 600});
    s.Frames(1);

    const engine::Vec3 home = holder->position() + offset;
    const engine::Vec3 p = bottle->position();
    EXPECT_NEAR(p.x, home.x, 1e-3f);
    EXPECT_NEAR(p.y, home.y, 1e-3f);
    EXPECT_NEAR(p.z, home.z, 1e-3f) << "back at its depth, not in front of the board";
    const float corner = s.world.mainCamera()->ScreenToWorldPoint({0, 0, 0}).x;
    EXPECT_NEAR(holder->position().x, corner, 1e-3f) << "the holder is in the new corner";
}

}  // namespace
