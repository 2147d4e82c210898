// Clouds drifting across the sky and the pulse that draws the eye.
#include <gtest/gtest.h>

#include "presentation/small_effects.h"
#include "test_world.h"

namespace {

// Each step moves the cloud 3 units every 0.1 s. From 100 the first step gives 103, and the second
// reaches 106, the end's x, so the cloud jumps to the start's x of -200 within that same step. The
// markers sit at y 0 and z 0 while the cloud stays at y 50 and z 70, so only x is taken from them.
TEST(Cloud, StepsRightAndReentersAtTheStartOnceItPassesTheEnd) {
    TestWorld t;
    auto at = [&](const char* name, float x) {
        engine::GameObject* o = t.world.CreateObject(name);
        o->localPosition = {x, 0, 0};
        return o->ref();
    };
    engine::GameObject* o = t.world.CreateObject("Cloud");
    o->localPosition = {100, 50, 70};
    auto* cloud = o->AddComponent<Cloud>();
    cloud->StartPosition = at("Start", -200);
    cloud->ReTryPosition = at("End", 106);
    t.Frame(0);
    t.Frame(0.1f);
    EXPECT_EQ(o->position(), (engine::Vec3{103, 50, 70}));
    t.Frame(0.05f);
    EXPECT_EQ(o->position().x, 103) << "between steps it waits";
    t.Frame(0.05f);
    EXPECT_EQ(o->position(), (engine::Vec3{-200, 50, 70}));
}

// The script sits on the child but scales its parent. After 0.3 s x and y go from 2 to 3, and
// after another 0.3 s they are back at 2, with z left at 1.
TEST(LOOKText, TheParentGrowsAndShrinksBackEveryTick) {
    TestWorld t;
    engine::GameObject* parent = t.world.CreateObject("Title");
    parent->localScale = {2, 2, 1};
    t.world.CreateObject("Pulse", parent)->AddComponent<LOOKText>();
    t.Frame(0);
    t.Frames(2, 0.15f);
    EXPECT_EQ(parent->localScale, (engine::Vec3{3, 3, 1}));
    t.Frames(2, 0.15f);
    EXPECT_EQ(parent->localScale, (engine::Vec3{2, 2, 1}));
}

}  // namespace
