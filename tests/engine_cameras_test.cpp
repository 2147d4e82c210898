// Hit tests across several cameras, layer masks, and clip areas (scroll views).
#include <gtest/gtest.h>

#include "test_world.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// The level camera of TestWorld plus a user-interface camera drawn over it,
// far away on x so the two never see the same objects.
struct TwoCameras : ::testing::Test {
    std::vector<std::string> log;  // outlives the world, whose objects write to it as they go
    TestWorld t;
    engine::Camera* ui = nullptr;
    int uiLayer = 5;

    void SetUp() override {
        t.world.SetLayerName(uiLayer, "UI");
        GameObject* o = t.world.CreateObject("UI camera");
        o->localPosition = {10000, 0, -100};
        ui = o->AddComponent<engine::Camera>();
        ui->orthographicSize = 360;
        ui->isMain = false;
        ui->depth = 1;
        ui->cullingMask = engine::World::LayerBit(uiLayer);
        t.camera->cullingMask = ~engine::World::LayerBit(uiLayer);
    }
    GameObject* UiBox(const char* name, float x, float y) {
        GameObject* o = t.Box(name, {10000 + x, y, 5}, {100, 100});
        o->layer = uiLayer;
        return o;
    }
};

TEST_F(TwoCameras, TheCameraDrawnOnTopIsAskedFirstAndTheOtherWhenItHitsNothing) {
    GameObject* window = UiBox("window", 0, 0);
    GameObject* island = t.Box("island", {0, 0, 5}, {100, 100});
    GameObject* grid = t.Box("grid", {300, 0, 5}, {100, 100});
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 0)), window);
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(300, 0)), grid);  // nothing of the UI there
    EXPECT_EQ(t.world.HitTest(*t.camera, TestWorld::Screen(0, 0)), island);

    // Routing follows: the window takes the press, not the island under it.
    window->AddComponent<Recorder>(&log);
    island->AddComponent<Recorder>(&log);
    t.Down(0, 0);
    t.Up(0, 0);
    t.Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "down window"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "down island"), 0);

    // A camera that takes no events is passed over.
    ui->eventMask = 0;
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 0)), island);
}

TEST_F(TwoCameras, TheUserInterfaceRayReportsEveryColliderItHitsWithItsLayer) {
    // The island buttons' touch filter: a press counts only when none of the
    // colliders under the UI camera's ray lies on the "UI" layer.
    UiBox("panel", 0, 0);
    GameObject* label = UiBox("label", 20, 0);
    label->localPosition.z = 2;
    GameObject* other = t.Box("world thing", {10000, 0, 3}, {100, 100});  // default layer: not drawn by it
    std::vector<GameObject*> hits;
    t.world.RaycastAll(*ui, TestWorld::Screen(10, 0), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], label);  // nearest first
    EXPECT_EQ(hits[1]->layer, t.world.NameToLayer("UI"));
    EXPECT_EQ(std::find(hits.begin(), hits.end(), other), hits.end());
    t.world.RaycastAll(*ui, TestWorld::Screen(10, 0), hits, ~engine::World::LayerBit(uiLayer));
    EXPECT_TRUE(hits.empty());
    t.world.RaycastAll(*ui, TestWorld::Screen(-300, 0), hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(t.world.NameToLayer("Nothing"), -1);
}

TEST(ClipAreas, CollidersBelowAClipAreaAreHitOnlyInsideIt) {
    TestWorld t;
    GameObject* list = t.world.CreateObject("shop list");
    list->AddComponent<engine::ClipArea>()->size = {200, 100};  // world -100..100, -50..50
    GameObject* entry = t.Box("entry", {0, 40, 5}, {60, 60});   // 10..70: scrolled partly out of the window
    entry->SetParent(list);
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 30)), entry);
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 60)), nullptr);
    list->GetComponent<engine::ClipArea>()->enabled = false;
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 60)), entry);
}

TEST(ClipAreas, DrawCommandsBelowAClipAreaCarryItsScreenRectangle) {
    TestWorld t;
    auto quad = std::make_shared<engine::Mesh>(
        engine::Mesh{{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {}, {0, 1, 2, 0, 2, 3}});
    GameObject* outer = t.world.CreateObject("outer");
    outer->AddComponent<engine::ClipArea>()->size = {200, 200};
    GameObject* inner = t.world.CreateObject("inner", outer);
    inner->localPosition = {100, 0, 0};
    inner->AddComponent<engine::ClipArea>()->size = {100, 400};
    for (GameObject* parent : {inner, static_cast<GameObject*>(nullptr)}) {
        GameObject* o = t.world.CreateObject(parent ? "clipped" : "free", parent);
        o->SetPosition({0, 0, 5});
        o->AddComponent<engine::MeshFilter>()->mesh = quad;
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("m", nullptr));
    }
    engine::DrawList list;
    engine::BuildDrawList(t.world, list);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_TRUE(list.commands[0].clipped);
    // Inner (50..150 by -200..200) within outer (-100..100 by -100..100), in screen pixels.
    EXPECT_EQ(list.commands[0].clip, (engine::Rect{690, 260, 50, 200}));
    EXPECT_FALSE(list.commands[1].clipped);
}

}  // namespace
