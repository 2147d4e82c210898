// The world's indexes (tags, cameras, colliders, drawables), the cached active
// state, and a settled frame that allocates nothing.
#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "test_world.h"

using engine::GameObject;

namespace {

// Changes small worlds by tagging, reparenting, activating, attaching components and destroying,
// and repeats the same queries after each change to see that the indexes keep up. Several checks
// come right after Destroy, before any frame has run: a destroyed object must already be passed
// over by then, while the frame that follows removes it for good. The last test runs a busy world
// until its buffers have grown, then counts allocations over further frames. This helper turns
// query results into names, so that a failed comparison shows which objects came back and in what
// order.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* o : objects) out.push_back(o->name);
    return out;
}

TEST(TagIndex, FindsTaggedObjectsInCreationOrderWhateverTheOrderOfTagging) {
    TestWorld t;
    GameObject* a = t.world.CreateObject("a");
    GameObject* b = t.world.CreateObject("b");
    GameObject* c = t.world.CreateObject("c");
    c->tag = "Roll";
    a->tag = "Roll";
    b->tag = "Button";
    EXPECT_EQ(Names(t.world.FindObjectsWithTag("Roll")), (std::vector<std::string>{"a", "c"}));
    b->tag = a->tag;  // re-tagged: found under the new tag only
    EXPECT_EQ(Names(t.world.FindObjectsWithTag("Roll")), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(t.world.FindWithTag("Button"), nullptr);
    EXPECT_EQ(b->tag, "Roll");

    // Inactive (itself or a parent) is not found, destroyed is gone.
    GameObject* tray = t.world.CreateObject("tray");
    // Only the tray is switched off, while a stays active itself; the search must go by the state
    // inherited from parents. Once the tray is back on, a comes first again because it is older
    // than b.
    a->SetParent(tray);
    tray->SetActive(false);
    EXPECT_EQ(t.world.FindWithTag("Roll"), b);
    tray->SetActive(true);
    EXPECT_EQ(t.world.FindWithTag("Roll"), a);
    t.world.Destroy(a);
    // No frame has run since the Destroy, so a still awaits removal, yet the search already skips
    // it.
    EXPECT_EQ(t.world.FindWithTag("Roll"), b);
    t.Frame();
    EXPECT_EQ(Names(t.world.FindObjectsWithTag("Roll")), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(t.world.FindObjectsWithTag("Nothing").empty());
}

TEST(ActiveState, FollowsParentsThroughActivationAndReparenting) {
    TestWorld t;
    GameObject* menu = t.world.CreateObject("menu");
    GameObject* page = t.world.CreateObject("page", menu);
    GameObject* button = t.world.CreateObject("button", page);
    GameObject* other = t.world.CreateObject("other");
    EXPECT_TRUE(button->activeInHierarchy());
    menu->SetActive(false);
    EXPECT_FALSE(button->activeInHierarchy());
    // The menu is still inactive here. The button becomes active only because its new parent is,
    // so SetParent must refresh the cached state.
    button->SetParent(other);
    EXPECT_TRUE(button->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(button->activeInHierarchy());
    // The button moves below a page that is inactive through the menu. Activating the menu
    // afterwards has to reach two levels down, through the page to the button.
    button->SetParent(page);
    menu->SetActive(true);
    EXPECT_TRUE(button->activeInHierarchy());
    EXPECT_TRUE(page->activeInHierarchy());
    t.world.Destroy(menu);
    t.Frame();  // page and button go with it
    // The former parent of the button is untouched by the menu's destruction and keeps the
    // inactive state set earlier.
    EXPECT_TRUE(other->activeSelf() == false && !other->activeInHierarchy());
}

TEST(EngineIndexes, CamerasCollidersAndRenderersAreFoundFromWhenTheyAreAttachedUntilTheirObjectGoes) {
    TestWorld t;
    // A second main camera with a smaller depth is the main one until it goes.
    GameObject* second = t.world.CreateObject("second camera");
    second->localPosition = {0, 0, -100};
    second->AddComponent<engine::Camera>()->depth = -1;
    EXPECT_EQ(t.world.mainCamera(), second->GetComponent<engine::Camera>());
    t.world.Destroy(second);
    // The destroyed camera loses its place at once, though it leaves the camera list only with the
    // frame below.
    EXPECT_EQ(t.world.mainCamera(), t.camera);
    t.Frame();
    EXPECT_EQ(t.world.Cameras().size(), 1u);

    // A collider added to an object made long before is hit at once.
    GameObject* old = t.world.CreateObject("old");
    old->localPosition = {0, 0, 5};
    // The object already stands under the pointer but has no collider, so the miss here shows that
    // the hit below comes from attaching one.
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 0)), nullptr);
    old->AddComponent<engine::Collider>()->size = {10, 10};
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 0)), old);
    EXPECT_TRUE(t.world.Drawables().empty());  // no renderer: nothing to draw
    old->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(t.world.Drawables(), (std::vector<GameObject*>{old}));
    t.world.Destroy(old);
    t.Frame();
    EXPECT_TRUE(t.world.Colliders().empty());
    EXPECT_TRUE(t.world.Drawables().empty());
}

TEST(EngineIndexes, ASettledFrameAllocatesNothing) {
    TestWorld t;
    // Jumps between x 20 and -20: at 20 until phase passes 1, at -20 until it passes 2, then over
    // again. Colliders thus keep moving while the pointer sweeps, and hit results cannot simply
    // stay the same.
    struct Sway : engine::Behaviour {
        float phase = 0;
        void OnUpdate() override {
            phase += deltaTime();
            gameObject().localPosition.x = phase > 1 ? -20.0f : 20.0f;  // in and out under the pointer
            if (phase > 2) phase = 0;
        }
    };
    struct Menu : engine::Behaviour {
        engine::ButtonStyle style{"pause", nullptr, nullptr, nullptr, engine::Color::White()};
        void OnCreate() override { world().gui().Join(*this); }
        void OnGui(engine::Gui& gui) override {
            gui.BeginClip(gui.TopLeft(0, 0, 300, 300));
            gui.Button(gui.TopLeft(0, 0, 100, 100), style);
            gui.EndClip();
        }
    };
    auto quad = std::make_shared<engine::Mesh>(
        engine::Mesh{{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {}, {0, 1, 2, 0, 2, 3}});
    // Twenty items from x -300 to 270 at depths 5, 6 and 7; every fourth one sways, five in all.
    // Meshes and materials are made here, before counting starts.
    for (int i = 0; i < 20; ++i) {
        GameObject* o = t.Box("item", {static_cast<float>(i * 30 - 300), 0, 5.0f + static_cast<float>(i % 3)});
        o->tag = "Button";
        o->AddComponent<engine::MeshFilter>()->mesh = quad;
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("m", nullptr));
        if (i % 4 == 0) o->AddComponent<Sway>();
    }
    GameObject* grill = t.world.CreateObject("grill");
    grill->AddComponent<engine::ClipArea>()->size = {400, 400};
    auto* smoke = grill->AddComponent<engine::ParticleEmitter>();
    smoke->emitting = true;
    smoke->material = engine::MakeMaterial("smoke", nullptr);
    t.world.CreateObject("menu")->AddComponent<Menu>();
    GameObject* token = t.world.CreateObject("token");
    t.world.tweens().MoveBy(*token, {0, 100, 0}, 1000);

    // Both buffers live outside the frame function so that their capacity carries over. Declared
    // inside it, they would have to allocate again in each frame.
    engine::DrawList list;
    std::vector<GameObject*> found;
    auto frame = [&](int i) {
        // Sweeps from -200 in steps of 7 up to 199 at i = 57, then wraps to -194. A press starts
        // every 30 frames and is held for 15, so hovering, pressing and releasing all take place
        // in the warm-up and again in the counted frames.
        const float x = static_cast<float>((i * 7) % 400 - 200);
        t.Move(x, 0);
        if (i % 30 == 0) t.Down(x, 0);
        if (i % 30 == 15) t.Up(x, 0);
        t.Frame();
        engine::BuildDrawList(t.world, list);
        t.world.FindObjectsWithTag("Button", found);
    };
    for (int i = 0; i < 300; ++i) frame(i);  // buffers grow to their size
    // Only frames run between Start and Stop; the checks come after, since the test macros may
    // allocate themselves. Counting goes on from frame 300, so the pointer's path and press rhythm
    // continue unbroken from the warm-up.
    alloc_counter::Start();
    for (int i = 300; i < 400; ++i) frame(i);
    EXPECT_EQ(alloc_counter::Stop(), 0);
    EXPECT_GT(list.commands.size(), 20u);  // it did draw: items, smoke, the button
}

}  // namespace
