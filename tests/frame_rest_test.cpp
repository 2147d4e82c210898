// A still scene is not drawn again, and a window run rests between frames.
#include <gtest/gtest.h>

#include <functional>

#include "app/game_loop.h"
#include "platform/null/null_platform.h"
#include "test_world.h"

namespace {

// Builds a 10 by 10 square centred on its object, as two triangles sharing the diagonal from
// vertex 0 to vertex 2. The material takes the object's name too, so two quads made with different
// names differ in both object and material name.
engine::MeshRenderer* Quad(TestWorld& t, const std::string& name, engine::Vec3 pos, const engine::Texture* tex = nullptr) {
    engine::GameObject* o = t.world.CreateObject(name);
    o->localPosition = pos;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}, {5, -5, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    o->AddComponent<engine::MeshFilter>()->mesh = mesh;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(engine::MakeMaterial(name, tex));
    return r;
}

}  // namespace

TEST(FrameRest, AStillSceneIsPresentedOnceAndEveryChangeAgain) {
    // Static, because the material keeps a bare pointer to it and because the lambdas below name
    // it without capturing it.
    static const engine::Texture kOther{"other.svg", 10, 10};
    struct Case {
        const char* change;
        std::function<void(TestWorld&, engine::MeshRenderer&)> apply;
    };
    const Case cases[] = {
        {"moved by a hundredth of a unit", [](TestWorld&, engine::MeshRenderer& r) { r.gameObject().localPosition.x += 0.01f; }},
        {"tinted", [](TestWorld&, engine::MeshRenderer& r) { r.material()->color = {1, 0, 0, 1}; }},
        {"another picture", [](TestWorld&, engine::MeshRenderer& r) { r.material()->texture = &kOther; }},
        {"hidden", [](TestWorld&, engine::MeshRenderer& r) { r.visible = false; }},
        {"the camera moved", [](TestWorld& t, engine::MeshRenderer&) { t.cameraObject->localPosition.y += 1; }},
        {"the screen resized", [](TestWorld& t, engine::MeshRenderer&) { t.world.SetScreenSize(1000, 720); }},
        {"a new object", [](TestWorld& t, engine::MeshRenderer&) { Quad(t, "new", {20, 0, 1}); }},
        {"clipped to a scroll view's window",
         [](TestWorld&, engine::MeshRenderer& r) { r.gameObject().AddComponent<engine::ClipArea>()->size = {4, 4}; }},
    };
    for (const Case& c : cases) {
        TestWorld t;
        engine::MeshRenderer* r = Quad(t, "still", {0, 0, 0});
        engine::NullPlatform platform;
        // These tests use the second option as the frame limit. With 0 the loop has to keep going,
        // since the twelve Frame calls below must return true.
        app::GameLoop loop(t.world, platform, {true, 0});
        // Ten frames of the same picture may count as one presentation: the first shows the quad
        // and the nine after it add nothing.
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(platform.framesPresented, 1u) << c.change;
        c.apply(t, *r);
        // The world's size was set in apply. The event carries the same 1000 by 720 through the
        // platform, so the loop hears of the new size from both sides before its next frame.
        if (std::string(c.change) == "the screen resized") platform.Push(engine::InputEvent::MakeResize(1000, 720));
        ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(platform.framesPresented, 2u) << c.change;
        // A change must cost exactly one presentation, so the count goes from 1 to 2 and stays at
        // 2 on the unchanged frame that follows.
        ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(platform.framesPresented, 2u) << c.change << ": and then still again";
        EXPECT_EQ(loop.framesPresented(), 2u);
    }
}

TEST(FrameRest, ObjectNamesDoNotMakeADifference) {
    TestWorld a, b;
    Quad(a, "one", {0, 0, 0});
    Quad(b, "two", {0, 0, 0});
    a.Frame();
    b.Frame();
    engine::DrawList la, lb;
    engine::BuildDrawList(a.world, la);
    engine::BuildDrawList(b.world, lb);
    EXPECT_TRUE(app::SameDrawing(la, lb));
    // The counter-case: one unit of movement must make the lists differ, so a comparison that
    // accepted everything would fail here.
    b.world.FindByName("two")->localPosition.y = 1;
    b.Frame();
    engine::BuildDrawList(b.world, lb);
    EXPECT_FALSE(app::SameDrawing(la, lb));
}

// The window's loop on a made-up clock: every frame takes 4 ms of work, so the
// loop rests the rest of each 1/60 s; after a one-second stall it goes on from
// there instead of running frames back to back to catch up.
TEST(FrameRest, AWindowRunRestsUntilTheNextFrameIsDue) {
    // Waiting moves the made-up clock on by the seconds asked for, so no real time passes. The
    // base call stays first in the override because the test reads the waits recorded there.
    struct RestingPlatform : engine::NullPlatform {
        double* clock = nullptr;
        void WaitForEvents(double seconds) override {
            NullPlatform::WaitForEvents(seconds);
            *clock += seconds;
        }
    };
    struct Work : engine::Behaviour {
        double* clock;
        int frames = 0;
        explicit Work(double* c) : clock(c) {}
        // The counter goes up before the comparison, so the third update costs a full second and
        // the others 4 ms.
        void OnUpdate() override { *clock += ++frames == 3 ? 1.0 : 0.004; }
    };
    double clock = 10;
    TestWorld t;
    t.world.CreateObject("work")->AddComponent<Work>(&clock);
    RestingPlatform platform;
    platform.clock = &clock;
    // The clock is captured by reference, so the loop sees the time added by both the work and the
    // waits.
    app::GameLoop loop(t.world, platform, {false, 6}, [&] { return clock; });
    loop.Run();
    EXPECT_EQ(loop.framesRun(), 6u);
    // Six frames, less the stalled third one, leave five rests.
    ASSERT_EQ(platform.waits.size(), 5u) << "no rest after the stall";
    // With 1/60 s per frame, a rest is about 0.0167 - 0.004 = 0.0127 s. The rests after the stall
    // must have this length too, which shows that the schedule was moved on from there.
    for (double w : platform.waits) EXPECT_NEAR(w, app::kFrameInterval - 0.004, 1e-9);
}

TEST(FrameRest, AHeadlessRunNeverRests) {
    TestWorld t;
    engine::NullPlatform platform;
    app::GameLoop loop(t.world, platform, {true, 5});
    loop.Run();
    EXPECT_TRUE(platform.waits.empty());
}
