// A press whose release never arrives (a lost touch, a mouse let go outside
// the window) ends when the next press begins: what it held is let go where the
// pointer last was, and the new press and its release work as usual, whether
// the first press was on a collider or on a button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui.h"
#include "test_world.h"

namespace {

struct Panel : engine::Behaviour {
    int presses = 0;
    void OnCreate() override { world().gui().Join(*this); }
    void OnGui(engine::Gui& gui) override {
        // Screen (590..690, 310..410): over world (-50..50, -50..50).
        if (gui.Button({590, 310, 100, 100}, {"button", nullptr, nullptr, nullptr, engine::Color::White()})) ++presses;
    }
};

int Count(const std::vector<std::string>& log, const std::string& s) {
    return static_cast<int>(std::count(log.begin(), log.end(), s));
}

}  // namespace

TEST(EngineLostRelease, ANewPressFirstEndsAPressWhoseReleaseNeverCame) {
    struct Case {
        const char* name;
        float firstX;        // where the first press goes down (world x, y 0)
        bool firstOnButton;  // ...on the button rather than on the roll
    };
    for (const Case& c : {Case{"first press on a collider", 200, false}, Case{"first press on a button", 0, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        TestWorld t;
        Panel* panel = t.world.CreateObject("menu")->AddComponent<Panel>();
        t.Box("roll", {200, 0, 5})->AddComponent<Recorder>(&log);
        t.Box("trash", {-300, 0, 5})->AddComponent<Recorder>(&log);
        t.Frame();

        t.Down(c.firstX, 0);
        t.Frame();
        t.Move(-300, 0);
        t.Down(-300, 0);  // no release came before this press
        t.Frame();
        if (!c.firstOnButton) {
            EXPECT_EQ(Count(log, "up roll"), 1) << "the roll was let go when the trash was pressed";
        }
        EXPECT_EQ(t.world.pressed(), t.world.FindByName("trash"));
        t.Up(-300, 0);
        t.Frame();
        EXPECT_EQ(Count(log, "up trash"), 1) << "the new press's release reaches its object";
        EXPECT_EQ(t.world.pressed(), nullptr);
        EXPECT_FALSE(t.world.pointerHeld());
        EXPECT_EQ(panel->presses, 0) << "a press ended by another one is no click";

        // Afterwards a click on the button works as before.
        t.Down(0, 0);
        t.Frame();
        t.Up(0, 0);
        t.Frame();
        EXPECT_EQ(panel->presses, 1);
    }
}
