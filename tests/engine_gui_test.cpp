// The button pass: what counts as a press, who gets the pointer, what is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gui.h"
#include "test_world.h"

using engine::Gui;
using engine::Rect;
using engine::Vec2;

namespace {

// A behaviour whose button pass is a function the test gives.
struct Panel : engine::Behaviour {
    std::function<void(Gui&)> draw;
    void OnCreate() override { world().gui().Join(*this); }
    void OnGui(Gui& gui) override {
        if (draw) draw(gui);
    }
};

// Screen pixels (bottom-left origin) of the test world: the 100 x 100 button
// lies over world (-50..50, -50..50).
const Rect kButton{590, 310, 100, 100};
const Rect kOther{800, 310, 100, 100};

struct GuiPass : ::testing::Test {
    std::vector<std::string> log;  // before the world: its objects write here while it is torn down
    TestWorld t;
    int presses = 0, otherPresses = 0;
    engine::ButtonStyle style{"pause", nullptr, nullptr, nullptr, engine::Color::White()};
    Panel* panel = nullptr;

    void SetUp() override {
        panel = t.world.CreateObject("menu")->AddComponent<Panel>();
        panel->draw = [this](Gui& g) {
            if (g.Button(kButton, style)) ++presses;
            if (g.Button(kOther, style)) ++otherPresses;
        };
        t.Frame();  // the first pass draws the buttons
    }
    void At(engine::PointerEvent::Kind kind, Vec2 screen) { t.world.QueuePointer({kind, screen}); }
    void Down(Vec2 p) { At(engine::PointerEvent::Kind::Down, p); }
    void Up(Vec2 p) { At(engine::PointerEvent::Kind::Up, p); }
    void Move(Vec2 p) { At(engine::PointerEvent::Kind::Move, p); }
};

TEST_F(GuiPass, PressedMeansReleasedInsideTheButtonItWentDownIn) {
    struct Case {
        const char* name;
        Vec2 down, up;
        int presses, otherPresses;
    };
    const Vec2 in{640, 360}, edge{590, 310}, out{100, 100}, other{850, 360};
    for (Case c : {Case{"down and up inside", in, in, 1, 0}, Case{"on the very edge", edge, edge, 1, 0},
                   Case{"dragged off and released outside", in, out, 0, 0},
                   Case{"down outside, up inside", out, in, 0, 0},
                   Case{"down on one button, up on the other", in, other, 0, 0}}) {
        presses = otherPresses = 0;
        Down(c.down);
        t.Frame();
        Move(c.up);
        t.Frame();
        Up(c.up);
        t.Frame();
        t.Frame();
        EXPECT_EQ(presses, c.presses) << c.name;
        EXPECT_EQ(otherPresses, c.otherPresses) << c.name;
    }
}

TEST_F(GuiPass, ADownAndUpInOneFrameIsOnePress) {
    Down({640, 360});
    Up({640, 360});
    t.Frame();
    EXPECT_EQ(presses, 1);
    t.Frames(3);
    EXPECT_EQ(presses, 1);
}

TEST_F(GuiPass, APressOnAButtonReachesNoColliderUnderItNorDoesItsRelease) {
    t.Box("grill", {0, 0, 5}, {400, 400})->AddComponent<Recorder>(&log);
    t.Down(0, 0);  // world (0, 0) is screen (640, 360): on the button
    t.Frame();
    t.Up(0, 0);
    t.Frame();
    EXPECT_EQ(presses, 1);
    for (const std::string& s : log) {
        EXPECT_NE(s, "down grill");
        EXPECT_NE(s, "up grill");
    }
    // Next to the button the grill is pressed as before.
    t.Down(150, 0);
    t.Frame();
    t.Up(150, 0);
    t.Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "down grill"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "up grill"), 1);
}

TEST_F(GuiPass, APressThatStartsOnAColliderStaysWithItOverAButton) {
    t.Box("sausage", {150, 0, 5})->AddComponent<Recorder>(&log);
    t.Down(150, 0);
    t.Frame();
    t.Move(0, 0);
    t.Frame();
    t.Up(0, 0);  // released over the button
    t.Frame();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "up sausage"), 1);
}

TEST_F(GuiPass, BehavioursJoinInOrderAndMayLeaveDuringThePass) {
    std::vector<std::string> ran;
    Panel* second = t.world.CreateObject("second")->AddComponent<Panel>();
    Panel* third = t.world.CreateObject("third")->AddComponent<Panel>();
    panel->draw = [&](Gui& g) {
        ran.push_back("menu");
        g.Leave(*second);  // the second leaves while the pass runs
    };
    second->draw = [&](Gui&) { ran.push_back("second"); };
    third->draw = [&](Gui& g) {
        ran.push_back("third");
        if (ran.size() < 3) {
            Panel* late = t.world.CreateObject("late")->AddComponent<Panel>();
            late->draw = [&](Gui&) { ran.push_back("late"); };
            g.Join(*late);  // runs from the next pass
        }
    };
    t.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"menu", "third"}));
    ran.clear();
    t.world.Destroy(&third->gameObject());
    t.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"menu", "late"}));
    EXPECT_FALSE(t.world.gui().Joined(*second));
}

TEST_F(GuiPass, AnInactiveOrDisabledBehaviourDrawsNothingAndItsButtonsCannotBePressed) {
    for (bool inactive : {true, false}) {
        if (inactive)
            panel->gameObject().SetActive(false);
        else
            panel->enabled = false;
        t.Frame();
        Down({640, 360});
        Up({640, 360});
        t.Frame();
        EXPECT_EQ(presses, 0);
        EXPECT_EQ(t.world.gui().quadCount(), 0u);
        panel->gameObject().SetActive(true);
        panel->enabled = true;
        t.Frame();
    }
}

TEST_F(GuiPass, ButtonsAreDrawnOverTheWorldInScreenPixelsWithTheLookOfTheirState) {
    const engine::Texture normal{"normal.svg", 10, 10}, hover{"hover.svg", 10, 10}, pressed{"pressed.svg", 10, 10};
    style = {"pause", &normal, &hover, &pressed, engine::Color::White()};
    engine::DrawList list;
    auto look = [&](int command) {
        engine::BuildDrawList(t.world, list);
        EXPECT_TRUE(list.views.back().gui);
        const engine::DrawCommand& c = list.commands[list.views.back().firstCommand + command];
        return c.texture->source;
    };
    Move({100, 100});
    t.Frame();
    EXPECT_EQ(look(0), "normal.svg");
    Move({640, 360});
    t.Frame();
    EXPECT_EQ(look(0), "hover.svg");
    EXPECT_EQ(look(1), "normal.svg");
    Down({640, 360});
    t.Frame();
    EXPECT_EQ(look(0), "pressed.svg");
    EXPECT_EQ(look(1), "normal.svg");  // no hover on the other while one is held
    Move({100, 100});
    t.Frame();
    EXPECT_EQ(look(0), "normal.svg");

    // The pass is the last view, after the world camera, in pixels.
    ASSERT_EQ(list.views.size(), 2u);
    const engine::CameraView& v = list.views[1];
    EXPECT_EQ(v.position, (engine::Vec3{640, 360, 0}));
    EXPECT_EQ(v.orthographicSize, 360);
    ASSERT_EQ(v.commandCount, 2u);
    const engine::DrawCommand& first = list.commands[v.firstCommand];
    EXPECT_EQ(first.objectName, "pause");
    EXPECT_EQ(list.vertices[first.firstVertex].position, (Vec2{590, 310}));
    EXPECT_EQ(list.vertices[first.firstVertex + 2].position, (Vec2{690, 410}));
}

TEST(GuiRect, TopLeftRectanglesTurnIntoBottomLeftPixels) {
    struct Case {
        Rect topLeft;
        int screenHeight;
        Rect bottomLeft;
    };
    // The pause button at the top-left corner, the shop button one button lower
    // at the right edge (200 px buttons on 1920 x 1080), a bar along the bottom.
    for (Case c : {Case{{0, 0, 200, 200}, 1080, {0, 880, 200, 200}},
                   Case{{1720, 200, 200, 200}, 1080, {1720, 680, 200, 200}},
                   Case{{0, 620, 1280, 100}, 720, {0, 0, 1280, 100}}})
        EXPECT_EQ(Gui::FromTopLeft(c.topLeft, c.screenHeight), c.bottomLeft);
}

TEST_F(GuiPass, AClippedButtonCanBePressedOnlyInsideTheClip) {
    panel->draw = [this](Gui& g) {
        g.BeginClip({0, 0, 640, 720});  // the left half of the screen
        if (g.Button(kButton, style)) ++presses;
        g.EndClip();
        if (g.Button(kOther, style)) ++otherPresses;
    };
    t.Frame();
    for (Vec2 p : {Vec2{660, 360}, Vec2{620, 360}}) {
        Down(p);
        Up(p);
        t.Frame();
    }
    EXPECT_EQ(presses, 1);  // only the press left of the clip's edge
    engine::DrawList list;
    engine::BuildDrawList(t.world, list);
    const engine::CameraView& v = list.views.back();
    EXPECT_TRUE(list.commands[v.firstCommand].clipped);
    EXPECT_EQ(list.commands[v.firstCommand].clip, (Rect{0, 0, 640, 720}));
    EXPECT_FALSE(list.commands[v.firstCommand + 1].clipped);
}

TEST_F(GuiPass, ASceneLoadForgetsWhatWasDrawnAndThePressInProgress) {
    t.world.RegisterScene("map", [](engine::World&) {});
    t.world.DontDestroyOnLoad(&panel->gameObject());  // its button is drawn in the new scene too
    Down({640, 360});
    t.Frame();
    t.world.LoadScene("map");
    t.Frame();
    EXPECT_EQ(t.world.gui().quadCount(), 0u);  // the old scene's buttons are not drawn over the new one
    EXPECT_FALSE(t.world.gui().OverButton({640, 360}));
    Up({640, 360});
    t.Frame();
    EXPECT_EQ(presses, 0);
    Down({640, 360});
    Up({640, 360});
    t.Frame();
    EXPECT_EQ(presses, 1);
}

}  // namespace
