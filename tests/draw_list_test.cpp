// What the camera draws and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "test_world.h"

namespace {

// Each test gets a fresh world, camera and draw list. Tests place objects with Shape, then call
// Drawn, which builds the list from the world and returns object names in command order. The built
// list stays in the fixture, so a test can go on to check its views, vertices and indices.
struct Drawing : ::testing::Test {
    TestWorld t;
    engine::DrawList list;
    engine::MeshRef quad = std::make_shared<engine::Mesh>(engine::Mesh{
        {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 0, 2, 3}});

    engine::GameObject* Shape(const char* name, float z) {
        engine::GameObject* o = t.world.CreateObject(name);
        o->localPosition = {0, 0, z};
        o->AddComponent<engine::MeshFilter>()->mesh = quad;
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial(name, nullptr));
        return o;
    }
    std::vector<std::string> Drawn() {
        engine::BuildDrawList(t.world, list);
        std::vector<std::string> names;
        for (const engine::DrawCommand& c : list.commands) names.emplace_back(c.objectName);
        return names;
    }
};

TEST_F(Drawing, FarToNearAndOnlyWhatLiesBetweenTheCameraAndItsFarPlane) {
    // The test camera is at z -100 with the default far plane 1000.
    Shape("counter", 40);
    // Distances from the camera are 78 here, 140 for the counter and 180 for the backdrop, so the
    // expected order is the reverse of nearness.
    Shape("sausage", -22);
    Shape("backdrop", 80);
    Shape("behind the camera", -150);
    Shape("beyond the far plane", 950);
    // At distance 110 this object and the next are well within range, so only the visible flag and
    // the active state can keep them out.
    Shape("hidden", 10)->GetComponent<engine::MeshRenderer>()->visible = false;
    Shape("inactive", 10)->SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"backdrop", "counter", "sausage"}));
}

TEST_F(Drawing, ANegativeNearClipDrawsALittleBehindTheCamera) {
    // The range now starts at z -160: -142 falls inside it, -170 does not.
    t.camera->nearClip = -60;
    Shape("lifted roll part", -142);  // a part of an item held at the camera's depth
    Shape("too far behind", -170);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"lifted roll part"}));
}

// A second camera drawing one layer draws it over the first camera's whole
// picture, whatever the depths; a part made under an object on that layer
// goes with it.
TEST_F(Drawing, ALaterCameraDrawsItsLayerOverEverythingOfTheFirst) {
    constexpr int kOver = 8;
    // Without clearing this bit the first camera would draw the board and text as well.
    t.camera->cullingMask &= ~(1u << kOver);
    engine::GameObject* second = t.world.CreateObject("Over Camera", t.cameraObject);
    auto* over = second->AddComponent<engine::Camera>();
    over->isMain = false;
    over->depth = 1;
    over->orthographicSize = t.camera->orthographicSize;
    over->cullingMask = 1u << kOver;

    // At distance 0 this is nearer than the board, so sorting by depth alone would draw it last.
    Shape("at the camera", 0)->localPosition = {0, 0, -100};
    engine::GameObject* board = Shape("board", -98);
    board->layer = kOver;
    // Created after the board got its layer and never assigned one itself, so the layer checked
    // below must come from the parent.
    engine::GameObject* text = t.world.CreateObject("text", board);
    text->AddComponent<engine::MeshFilter>()->mesh = quad;
    text->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("text", nullptr));
    EXPECT_EQ(text->layer, kOver);
    EXPECT_EQ(t.world.mainCamera(), t.camera) << "the stand's camera stays the main one";
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"at the camera", "board", "text"}));
    ASSERT_EQ(list.views.size(), 2u);
    EXPECT_EQ(list.views[1].commandCount, 2u);
}

TEST_F(Drawing, VerticesAreInWorldUnitsAndIndexTheirOwnCommand) {
    // Corner 2 of the quad, (1, 1), becomes (10, 5) under this scale. Being farther away than b,
    // this object is command 0.
    Shape("a", 10)->localScale = {10, 5, 1};
    engine::GameObject* b = Shape("b", 5);
    b->localPosition = {100, 0, 5};
    Drawn();
    ASSERT_EQ(list.commands.size(), 2u);
    const engine::DrawCommand& second = list.commands[1];
    EXPECT_EQ(second.vertexCount, 4u);
    EXPECT_EQ(list.vertices[second.firstVertex].position, (engine::Vec2{99, -1}));
    EXPECT_EQ(list.vertices[list.commands[0].firstVertex + 2].position, (engine::Vec2{10, 5}));
    // Indices count from the command's own firstVertex, not from the start of the shared vertex
    // array, so four vertices allow only 0 to 3.
    for (std::uint32_t i = 0; i < second.indexCount; ++i) EXPECT_LT(list.indices[second.firstIndex + i], 4);
    ASSERT_EQ(list.views.size(), 1u);
    EXPECT_EQ(list.views[0].orthographicSize, 360);
}

}  // namespace
