// Each world keeps its own handle table; a handle names its world.
#include <gtest/gtest.h>

#include <memory>

#include "test_world.h"

using engine::GameObject;
using engine::ObjRef;

TEST(EngineHandles, AHandleFindsItsObjectOnlyInItsOwnWorld) {
    auto first = std::make_unique<engine::World>();
    engine::World second;
    // Both worlds' first objects take slot 0 with the same generation.
    ObjRef a = first->CreateObject("a")->ref();
    ObjRef b = second.CreateObject("b")->ref();
    ASSERT_EQ(a.index, b.index);
    ASSERT_EQ(a.generation, b.generation);
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(b->name, "b");
    EXPECT_NE(a, b);
    EXPECT_EQ(second.Lookup(a), nullptr);

    // Kept past the end of its world (a static registry, a test fixture), a
    // handle reads as none, also once another world takes its place.
    engine::Ref<engine::Behaviour> behaviour = first->CreateObject("c")->AddComponent<engine::Behaviour>();
    first.reset();
    engine::World third;
    third.CreateObject("x");
    third.CreateObject("y");
    EXPECT_FALSE(a);
    EXPECT_EQ(behaviour.get(), nullptr);
    EXPECT_EQ(b->name, "b");
}

TEST(EngineHandles, TheCurrentWorldIsTheOneInstalledAndThereIsNoStandIn) {
    {
        engine::World one;
        engine::World two;
        EXPECT_EQ(&engine::CurrentWorld(), &two);  // the latest made
        one.Step(0.1f);                             // a step makes its world current
        EXPECT_EQ(&engine::CurrentWorld(), &one);
    }
    EXPECT_EQ(engine::World::Current(), nullptr);
    EXPECT_DEATH(engine::CurrentWorld(), "No world is alive");
}
