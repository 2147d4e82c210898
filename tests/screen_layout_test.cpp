/*
 * Checks how the camera and the pieces anchored to it are laid out for a given screen. Most tests
 * build a Level, which wires the layout component to its reference points, then step one frame and
 * convert screen corners back to world units to see what is visible. References have to be
 * assigned before that first frame, because the layout is worked out there and again when the
 * screen size changes. Smaller tests at the end cover the board's pin, child scaling and objects
 * kept through a scene load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services.h"
#include "presentation/screen_layout.h"
#include "test_world.h"

using engine::GameObject;

namespace {

// The level camera with its reference points: X1 and X2 960 units apart, the
// bottom reference line at y -300.
struct Level {
    TestWorld t;
    GameObject* x1;
    GameObject* x2;
    GameObject* bottom;
    CameraSetPosition* layout;

    // Builds the layout without its optional references. A test that needs the top line, the shop
    // points or the table adds them before its first frame.
    Level(int width, int height) {
        t.world.SetScreenSize(width, height);
        // Half the height makes one world unit one pixel, so a camera left alone is easy to
        // recognise: 720 pixels give 360.
        t.camera->orthographicSize = static_cast<float>(height / 2);
        x1 = t.world.CreateObject("X1");
        x1->localPosition = {-480, 0, 0};
        x2 = t.world.CreateObject("X2");
        x2->localPosition = {480, 0, 0};
        bottom = t.world.CreateObject("PointYPref");
        bottom->localPosition = {0, -300, 0};
        layout = t.cameraObject->AddComponent<CameraSetPosition>();
        layout->X1 = x1->ref();
        layout->X2 = x2->ref();
        layout->PointYPref = bottom->ref();
    }
    // Converts the left and right screen edges to world x and subtracts, so the camera's own x
    // drops out.
    float ScreenWorldWidth() const {
        const float w = static_cast<float>(t.world.screenWidth());
        return t.camera->ScreenToWorldPoint({w, 0, 0}).x - t.camera->ScreenToWorldPoint({0, 0, 0}).x;
    }
    float BottomEdge() const { return t.camera->ScreenPointToRayOrigin({0, 0}).y; }
};

TEST(CameraSetPosition, ZoomsSoTheReferenceWidthFillsTheScreen) {
    struct Case {
        int width, height;
        float size;
    };
    // The expected size is 960 * height / (2 * width). For 2400 x 1080 that is 960 * 1080 / 4800 =
    // 216.
    for (Case c : {Case{1280, 720, 270}, Case{1920, 1080, 270}, Case{1000, 1000, 480}, Case{2400, 1080, 216}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Level level(c.width, c.height);
        level.t.Frame();
        EXPECT_FLOAT_EQ(level.t.camera->orthographicSize, c.size);
        EXPECT_NEAR(level.ScreenWorldWidth(), 960, 1e-3);
        // The camera moves in y to keep the line on the edge: with size 270 its centre lies at
        // -30.
        EXPECT_NEAR(level.BottomEdge(), -300, 1e-3);
        EXPECT_FLOAT_EQ(level.t.cameraObject->position().x, 0);
        EXPECT_FLOAT_EQ(level.t.cameraObject->position().z, -100);
    }
}

// With the design's top line given (540 units above the bottom line), a screen
// wider than 960 x 540 shows the whole height and more than 960 across; any
// other keeps the width rule exactly.
TEST(CameraSetPosition, AScreenWiderThanTheDesignFitsItsHeightInstead) {
    struct Case {
        int width, height;
        float size, across;
    };
    // The size is the larger of the width rule's and 270, half the design height. 1280 x 634 would
    // get 237.75 by width, so 270 applies and about 1090 units fit across. 1080 x 2340 gets 1040
    // by width and keeps it.
    for (Case c : {Case{1280, 720, 270, 960}, Case{1280, 634, 270, 1280 * 540 / 634.0f},
                   Case{1280, 548, 270, 1280 * 540 / 548.0f}, Case{2340, 1080, 270, 1170}, Case{720, 1280, 853.333f, 960},
                   Case{1080, 2340, 1040, 960}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Level level(c.width, c.height);
        GameObject* top = level.t.world.CreateObject("PointYTop");
        top->localPosition = {0, 240, 0};
        level.layout->PointYTop = top->ref();
        level.t.Frame();
        EXPECT_NEAR(level.t.camera->orthographicSize, c.size, 1e-2);
        EXPECT_NEAR(level.ScreenWorldWidth(), c.across, 1e-2);
        EXPECT_NEAR(level.BottomEdge(), -300, 1e-3) << "the bottom line stays on the bottom edge";
        // Screen y counts upwards, so the full height is the top edge.
        const float topEdge = level.t.camera->ScreenPointToRayOrigin({0, static_cast<float>(c.height)}).y;
        // Not an equality, because a tall screen shows more above the design: 1080 x 2340 reaches
        // up to 1780.
        EXPECT_GE(topEdge, 240 - 1e-2f) << "the design's top is on the screen";
        EXPECT_FLOAT_EQ(level.t.cameraObject->position().x, 0) << "the design stays in the middle";
    }
}

TEST(CameraSetPosition, AResizedWindowGetsTheLayoutAgain) {
    Level level(1280, 720);
    GameObject* board = level.t.world.CreateObject("Tablo");
    board->tag = "Tablo";
    board->AddComponent<SetPositionAccaunt>();
    level.t.Frame();
    ASSERT_FLOAT_EQ(level.t.camera->orthographicSize, 270);

    level.t.world.SetScreenSize(1920, 1200);
    level.t.Frame();
    // 960 * 1200 / 3840 = 300, where the first screen gave 270.
    EXPECT_FLOAT_EQ(level.t.camera->orthographicSize, 960.0f * 1200 / (2 * 1920));
    EXPECT_NEAR(level.ScreenWorldWidth(), 960, 1e-3);
    EXPECT_NEAR(level.BottomEdge(), -300, 1e-3);
    const engine::Vec3 top = level.t.camera->ScreenPointToRayOrigin({960, 1200});
    // The board follows within the same frame as the zoom, up to -300 + 600 = 300.
    EXPECT_NEAR(board->position().y, top.y, 1e-3);

    // Nothing changes while the size stays.
    const engine::Vec3 cam = level.t.cameraObject->position();
    level.t.Frames(3);
    EXPECT_EQ(level.t.cameraObject->position(), cam);
    EXPECT_FLOAT_EQ(level.t.camera->orthographicSize, 300);
}

TEST(CameraSetPosition, MissingReferencesLeaveTheCameraAloneAndSaySo) {
    Level level(1280, 720);
    // Both kinds of reference are cleared at once; each has its own log line, and neither the zoom
    // nor the position may change.
    level.layout->X2 = {};
    level.layout->PointYPref = {};
    level.t.Frame();
    EXPECT_FLOAT_EQ(level.t.camera->orthographicSize, 360);
    EXPECT_EQ(level.t.cameraObject->position(), (engine::Vec3{0, 0, -100}));
    EXPECT_TRUE(engine::Log::Contains("X1 or X2 is missing"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "PointYPref is missing"));
}

// The hooks and the message probe write here in the order they are called. It points at a vector
// local to the test, so it is set before the first frame and cleared before that vector goes away.
std::vector<std::string>* g_placed = nullptr;

struct OnSetPositionMessage : engine::Behaviour {
    bool OnMessage(std::string_view m) override {
        // The object's name is noted too, which tells a message from a hook call and shows who
        // received it.
        if (m == "SetPosition") g_placed->push_back("message " + gameObject().name);
        return true;
    }
};

TEST(CameraSetPosition, ReplacesEachAnchoredPieceThatExists) {
    struct Case {
        std::vector<std::string> present;
        std::vector<std::string> placed;
    };
    // The switch is expected in each case because its hook takes the world and needs no tagged
    // object.
    const Case cases[] = {
        {{"Watch", "Ketchup", "Gorchica"}, {"watch", "ketchup", "gorchica", "switch"}},
        {{"Gorchica"}, {"gorchica", "switch"}},
        {{"Ketchup"}, {"ketchup", "switch"}},
    };
    std::vector<std::string> placed;
    g_placed = &placed;
    for (const Case& c : cases) {
        placed.clear();
        Level level(1280, 720);  // a fresh run: the services are installed after it
        Services().SetPositionWatch = [](GameObject&) { g_placed->push_back("watch"); };
        Services().SetPositionKetchup = [](GameObject&) { g_placed->push_back("ketchup"); };
        Services().SetPositionGorchica = [](GameObject&) { g_placed->push_back("gorchica"); };
        Services().SetPositionSoundSwitch = [](engine::World&) { g_placed->push_back("switch"); };
        for (const std::string& tag : c.present) level.t.world.CreateObject(tag)->tag = tag;
        level.t.Frame();
        EXPECT_EQ(placed, c.placed);
    }

    // Without hooks the pieces are asked by message.
    placed.clear();
    // Another fresh run, so the hooks installed in the loop are gone and the layout has to fall
    // back on the message.
    Level level(1280, 720);
    GameObject* bottle = level.t.world.CreateObject("Ketchup");
    bottle->tag = "Ketchup";
    bottle->AddComponent<OnSetPositionMessage>();
    level.t.Frame();
    EXPECT_EQ(placed, std::vector<std::string>{"message Ketchup"});
    g_placed = nullptr;
}

TEST(CameraSetPosition, TheCounterComesBackExactlyAfterTheShop) {
    Level level(1280, 720);
    GameObject* top = level.t.world.CreateObject("PointYMax");
    GameObject* box = level.t.world.CreateObject("PointYMaxBox");
    box->localPosition = {0, -120.5f, 0};
    GameObject* table = level.t.world.CreateObject("Table");
    table->localPosition = {3, -210.25f, 4};
    level.layout->PointYMax = top->ref();
    level.layout->PointYMaxBox = box->ref();
    level.layout->Table = table->ref();
    level.t.Frame();
    // The distance from the bottom line at -300 up to the box at -120.5.
    EXPECT_FLOAT_EQ(level.layout->delta, 179.5f);

    level.layout->SetPositionForShop(true);
    EXPECT_FLOAT_EQ(table->position().y, -210.25f - 179.5f);
    level.layout->SetPositionForShop(true);  // opened again: no second push
    EXPECT_FLOAT_EQ(table->position().y, -210.25f - 179.5f);
    level.layout->SetPositionForShop(false);
    // Exact equality is fair here: halves and quarters of this size have exact float values, so
    // subtracting 179.5 and adding it back loses nothing.
    EXPECT_EQ(table->position(), (engine::Vec3{3, -210.25f, 4}));
}

TEST(CameraSetPosition, NoShopShiftWithoutAllItsReferences) {
    Level level(1280, 720);
    GameObject* table = level.t.world.CreateObject("Table");
    // Only the table is set; without PointYMax and PointYMaxBox the shop call must leave it where
    // it is.
    level.layout->Table = table->ref();
    level.t.Frame();
    level.layout->SetPositionForShop(true);
    EXPECT_EQ(table->position(), (engine::Vec3{0, 0, 0}));
}

TEST(SetPositionAccaunt, PinsTheBoardToTheTopCentreOfTheScreen) {
    TestWorld t;
    t.world.SetScreenSize(1281, 720);
    GameObject* board = t.world.CreateObject("Tablo");
    board->localPosition = {50, 0, 7};
    auto* pin = board->AddComponent<SetPositionAccaunt>();
    t.Frame();
    const engine::Vec3 p = t.camera->ScreenPointToRayOrigin({640, 720});  // half of 1281 by whole pixels
    // Depth becomes -15 whatever the board had before, here 7.
    EXPECT_EQ(board->position(), (engine::Vec3{p.x, p.y, -15}));

    pin->SetX = false;
    board->localPosition = {50, 0, 7};
    t.cameraObject->localPosition.y = 40;
    t.Frame();
    // Without SetX only y is pinned: the camera at 40 plus half the height, 360, gives 400, while
    // x and depth stay as they were.
    EXPECT_EQ(board->position(), (engine::Vec3{50, 400, 7}));
}

TEST(PixelCorrect, ScalesChildPositionsByBothScales) {
    TestWorld t;
    GameObject* holder = t.world.CreateObject("holder");
    holder->localScale = {2, 0.5f, 1};
    GameObject* child = t.world.CreateObject("child", holder);
    child->localPosition = {10, 40, 5};  // world (20, 20, 5)
    child->localScale = {3, 1, 1};
    holder->AddComponent<PixelCorrect>();
    t.Frame();
    // The child's world position is multiplied by its own scale and by the holder's: x is 20 * 3 *
    // 2 = 120 and y is 20 * 1 * 0.5 = 10.
    EXPECT_EQ(child->position(), (engine::Vec3{3 * 2 * 20.0f, 1 * 0.5f * 20.0f, 5}));
}

TEST(DontDestroy, KeepsItsObjectThroughASceneLoad) {
    TestWorld t;
    t.world.RegisterScene("next", [](engine::World&) {});
    GameObject* kept = t.world.CreateObject("kept");
    kept->AddComponent<DontDestroy>();
    GameObject* child = t.world.CreateObject("child", kept);
    GameObject* dropped = t.world.CreateObject("dropped");
    // Taken before the load, because a plain pointer could not tell afterwards whether its object
    // is gone.
    const engine::ObjRef k = kept->ref(), c = child->ref(), d = dropped->ref();
    t.world.LoadScene("next");
    t.Frame();
    EXPECT_TRUE(k);
    // The child has no DontDestroy of its own and survives through its parent.
    EXPECT_TRUE(c);
    EXPECT_FALSE(d);
}

}  // namespace
