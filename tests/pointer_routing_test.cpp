/*
 * Checks how pointer events find their objects, how the pause-aware base holds back updates, and
 * how the registry of entered targets swaps one for the next. The routing tests place boxes in a
 * small world, queue pointer moves and presses, step frames, and compare the log that recorders on
 * the boxes share. The registry tests call the setters directly and count the leave calls on a
 * target of their own. That registry is static and outlives each world, so those tests reset it
 * before use.
 */
#include <gtest/gtest.h>

#include "kitchen/on_pause.h"
#include "test_world.h"

using engine::GameObject;

namespace {
// Keeps the entries that start with the prefix, in their order. Searching backwards from position
// 0 can match only at the start, and the trailing space in "up " keeps longer words out.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& s : log)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}
}  // namespace

TEST(PointerRouting, PressGoesToTheNearestColliderAndToEveryBehaviourOnIt) {
    std::vector<std::string> log;
    TestWorld t;
    // The camera is at depth -100, so the box at 2 is nearer than this one at 10. Both cover the
    // pressed point.
    GameObject* back = t.Box("back", {0, 0, 10});
    back->AddComponent<Recorder>(&log);
    GameObject* front = t.Box("front", {0, 0, 2});
    front->AddComponent<Recorder>(&log);
    front->AddComponent<Recorder>(&log);
    t.Down(5, 5);
    t.Frame();
    // Two entries because the front box carries two recorders; the box behind must add none.
    EXPECT_EQ(Only(log, "down "), (std::vector<std::string>{"down front", "down front"}));
}

TEST(PointerRouting, ReleaseGoesToThePressedObjectWherever) {
    struct Case {
        const char* name;
        float upX, upY;
    };
    // The boxes stand at 0 and 200, so (-500, 300) is over neither. Each case has a world and log
    // of its own.
    for (Case c : {Case{"over another object", 200, 0}, Case{"over empty space", -500, 300}, Case{"over itself", 0, 0}}) {
        std::vector<std::string> log;
        TestWorld t;
        t.Box("item", {0, 0, 5})->AddComponent<Recorder>(&log);
        t.Box("other", {200, 0, 5})->AddComponent<Recorder>(&log);
        t.Down(0, 0);
        t.Frame();
        // A frame passes at the new place before the release, so the pointer has already left the
        // item when the button comes up.
        t.Move(c.upX, c.upY);
        t.Frame();
        t.Up(c.upX, c.upY);
        t.Frame();
        EXPECT_EQ(Only(log, "up "), (std::vector<std::string>{"up item"})) << c.name;
    }
}

TEST(PointerRouting, EnterAndLeaveAreComparedEveryFrameWithOrWithoutAButton) {
    std::vector<std::string> log;
    TestWorld t;
    t.Box("a", {0, 0, 5})->AddComponent<Recorder>(&log);
    GameObject* b = t.Box("b", {200, 0, 5});
    b->AddComponent<Recorder>(&log);
    t.Move(0, 0);
    t.Frame();
    t.Move(200, 0);
    t.Frame();
    t.Move(0, 0);
    t.Frame();
    // Pressing without moving must add no enter or leave.
    t.Down(0, 0);
    t.Frame();
    t.Move(200, 0);  // held
    t.Frame();
    // Moving an object under a still pointer also counts.
    b->localPosition = {900, 0, 5};
    // The box has gone from 200 to 900 while the pointer stayed at 200, so this frame gives a
    // leave with no enter after it.
    t.Frame();
    // Presses are left out so that just the order of enters and leaves is compared. When the
    // pointer goes from one box to another in a single frame, the leave comes before the enter.
    std::vector<std::string> hover;
    for (auto& s : log)
        if (s.rfind("enter", 0) == 0 || s.rfind("exit", 0) == 0) hover.push_back(s);
    EXPECT_EQ(hover, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "enter a", "exit a", "enter b",
                                               "exit b"}));
}

TEST(PointerRouting, AnObjectAtTheCameraDepthIsNotHit) {
    std::vector<std::string> log;
    TestWorld t;
    t.Box("container", {0, 0, 5})->AddComponent<Recorder>(&log);
    // At distance 0 it would be nearest of all if it counted, yet the container at 5 must be hit.
    // This lets a dragged object sit under the pointer without hiding what is beneath it.
    GameObject* dragged = t.Box("dragged", {0, 0, -100});  // the camera's own depth
    dragged->AddComponent<Recorder>(&log);
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 0)), t.world.FindByName("container"));
    t.Box("behind camera", {0, 0, -150});
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 0))->name, "container");
}

TEST(PointerRouting, ADragEndsInTheDraggedObjectsReleaseWhileTargetsBeneathGetEnterAndLeave) {
    std::vector<std::string> log;
    TestWorld t;
    // A minimal draggable: while held, it moves each frame to the pointer's place at the camera's
    // depth, where hit tests pass it over.
    struct Drag : engine::Behaviour {
        bool held = false;
        void OnPointerDown() override { held = true; }
        void OnPointerUp() override { held = false; }
        void OnUpdate() override {
            if (!held) return;
            engine::Vec3 p = world().mainCamera()->ScreenPointToRayOrigin(world().pointerScreen());
            gameObject().SetPosition(p);  // at the camera's depth
        }
    };
    GameObject* sausage = t.Box("sausage", {-200, 0, 5});
    sausage->AddComponent<Drag>();
    sausage->AddComponent<Recorder>(&log);
    t.Box("roll", {200, 0, 5})->AddComponent<Recorder>(&log);
    t.Down(-200, 0);
    t.Frame();
    // Eight moves of 50, from -150 to 200, with a frame after each so that both the drag and the
    // hover check keep up.
    for (float x = -150; x <= 200; x += 50) {
        t.Move(x, 0);
        t.Frame();
    }
    t.Up(200, 0);
    t.Frame();
    // Exactly one enter, which shows that the dragged object didn't hide the roll and that staying
    // over it doesn't enter again.
    EXPECT_EQ(Only(log, "enter roll").size(), 1u);
    // The release belongs to the object that was pressed, even though the pointer is over the roll
    // by now.
    EXPECT_EQ(Only(log, "up "), (std::vector<std::string>{"up sausage"}));
}

// --- the pause-aware base and the registry ---

namespace {
// Overrides update() and not the engine's OnUpdate(), because update() is the call that OnPause
// holds back.
struct Counter : OnPause {
    int updates = 0;
    void update() override { ++updates; }
};
// Is both an engine behaviour and an IBaseMouseExit, so the same type can be passed to either
// setter.
struct Target : engine::Behaviour, IBaseMouseExit {
    int leaves = 0;
    // What each setter's registry held while this target was leaving.
    std::vector<engine::Behaviour*> storedWhileLeaving;
    bool people = false;
    // A leave handler that sets the registry again (to none).
    bool clearsOnLeave = false;
    // Records what the registry holds before it may clear it; the other way round the record would
    // show the clearing and not the setter's own order. The cast turns the drop-target interface
    // back into a behaviour, so both registries can be compared as one type.
    void OnPointerExit() override {
        ++leaves;
        storedWhileLeaving.push_back(people ? OnTouchEvents::PeopleMouseExit()
                                            : dynamic_cast<engine::Behaviour*>(OnTouchEvents::BufferMouseExit()));
        if (clearsOnLeave) {
            if (people) OnTouchEvents::SetPeopleMouseExit(nullptr);
            else OnTouchEvents::SetBufferMouseExit(nullptr);
        }
    }
};
}  // namespace

TEST(OnPauseBase, NoUpdatesBetweenPauseAndResume) {
    TestWorld t;
    Counter* c = t.world.CreateObject("c")->AddComponent<Counter>();
    t.Frames(2);
    EXPECT_EQ(c->updates, 2);
    t.world.Broadcast("OnPauseGame");
    t.Frames(3);
    EXPECT_EQ(c->updates, 2);
    t.world.Broadcast("OnResumeGame");
    t.Frame();
    EXPECT_EQ(c->updates, 3);
    // Created while paused: not paused.
    t.world.Broadcast("OnPauseGame");
    // The pause is a message to the objects present at the time, so one created afterwards has not
    // heard it and updates at once.
    Counter* late = t.world.CreateObject("late")->AddComponent<Counter>();
    t.Frame();
    EXPECT_EQ(late->updates, 1);
}

TEST(OnTouchEventsRegistry, OneEnteredTargetAtATime) {
    TestWorld t;
    OnTouchEvents::Reset();
    Target* roll = t.world.CreateObject("roll")->AddComponent<Target>();
    Target* trash = t.world.CreateObject("trash")->AddComponent<Target>();

    OnTouchEvents::SetBufferMouseExit(roll);
    OnTouchEvents::SetBufferMouseExit(roll);
    EXPECT_EQ(roll->leaves, 0);  // same target twice: no leave

    OnTouchEvents::SetBufferMouseExit(trash);
    EXPECT_EQ(roll->leaves, 1);
    EXPECT_EQ(OnTouchEvents::BufferMouseExit(), trash);

    // Setting none also counts as a change, so the stored target gets its leave call.
    OnTouchEvents::SetBufferMouseExit(nullptr);
    EXPECT_EQ(trash->leaves, 1);
    EXPECT_EQ(OnTouchEvents::BufferMouseExit(), nullptr);
}

TEST(OnTouchEventsRegistry, TheOldTargetLeavesBeforeTheNewOneIsStored) {
    // Runs all four combinations: either registry, with a leave handler that does or doesn't set
    // it again from inside the setter.
    for (bool people : {false, true}) {
        for (bool clearsOnLeave : {false, true}) {
            TestWorld t;
            OnTouchEvents::Reset();
            Target* old = t.world.CreateObject("old")->AddComponent<Target>();
            Target* next = t.world.CreateObject("next")->AddComponent<Target>();
            old->people = people;
            old->clearsOnLeave = clearsOnLeave;
            auto set = [people](Target* target) {
                if (people) OnTouchEvents::SetPeopleMouseExit(target);
                else OnTouchEvents::SetBufferMouseExit(target);
            };
            // The return type is written out because the two registries hand back different
            // pointer types.
            auto stored = [people]() -> engine::Behaviour* {
                if (people) return OnTouchEvents::PeopleMouseExit();
                return dynamic_cast<engine::Behaviour*>(OnTouchEvents::BufferMouseExit());
            };
            set(old);
            set(next);
            const std::string what = std::string(people ? "customer" : "drop target") +
                                     (clearsOnLeave ? ", leave handler clears the registry" : "");
            // The handler that clears the registry calls the setter again while its own leave is
            // running. A count of 1 shows that this doesn't start a second leave.
            EXPECT_EQ(old->leaves, 1) << what;
            // The old target must still find itself stored while it is leaving.
            EXPECT_EQ(old->storedWhileLeaving, (std::vector<engine::Behaviour*>{old})) << what;
            // The new target is stored after the leave, so it stands even when the handler has
            // just cleared the registry.
            EXPECT_EQ(stored(), next) << what;
            EXPECT_EQ(next->leaves, 0) << what;
            // Runs while the world still exists, so the static registry holds no target of this
            // world when the next round begins.
            OnTouchEvents::Reset();
        }
    }
}

TEST(OnTouchEventsRegistry, ACustomerThatLeftTheSceneCountsAsNone) {
    TestWorld t;
    OnTouchEvents::Reset();
    Target* first = t.world.CreateObject("first")->AddComponent<Target>();
    Target* second = t.world.CreateObject("second")->AddComponent<Target>();
    OnTouchEvents::SetPeopleMouseExit(first);
    t.world.Destroy(&first->gameObject());
    // The destruction takes effect in this frame; from then on the registry must report none,
    // though nobody cleared it.
    t.Frame();
    EXPECT_EQ(OnTouchEvents::PeopleMouseExit(), nullptr);
    OnTouchEvents::SetPeopleMouseExit(second);  // must not touch the destroyed one
    EXPECT_EQ(OnTouchEvents::PeopleMouseExit(), second);
    EXPECT_EQ(second->leaves, 0);
    OnTouchEvents::Reset();
}
