/*
 * Tests the trays that fill slots when tapped, first with small hand-built trays and then with the
 * kitchen's own templates. A tap on a tray looks for a free slot among its points, lets that slot
 * build an object from its template, plays a sound and tells the listeners. The template tests
 * carry on from there: food is cooked, dragged and stacked, and its depth and draw order are
 * compared. The mixer in use is a global pointer to a local one that records the sounds, so it
 * must be set before the trays are used and cleared before that mixer goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "kitchen/collections.h"
#include "kitchen/point_info.h"
#include "platform/null/null_platform.h"
#include "test_world.h"

using engine::GameObject;

namespace {

class TrayTest : public ::testing::Test {
protected:
    TestWorld t;
    engine::NullMixer mixer;
    // A bare object with a tag is enough here, since these tests ask whether something was made
    // and where.
    engine::TemplateRef roll = engine::MakeTemplate("roll", [](GameObject& root) { root.tag = "Roll"; });
    std::vector<std::string> handedOut;

    void SetUp() override { engine::Mixer::SetCurrent(&mixer); }
    void TearDown() override { engine::Mixer::SetCurrent(nullptr); }

    // A tray at (0, 0) with `slots` slots 120 units apart starting at x 200.
    Collections* Tray(int slots) {
        GameObject* tray = t.Box("tray", {0, 0, 5}, {150, 70});
        for (int i = 0; i < slots; ++i) {
            // The slots exist before the Collections is added and started, because a tray gathers
            // its slots once at the start. For three slots x is 200, 320 and 440, well clear of
            // the tray, which spans -75 to 75, so a tap at (0, 0) meets the tray alone.
            GameObject* slot = t.world.CreateObject("slot" + std::to_string(i), tray);
            slot->localPosition = {200.0f + 120.0f * static_cast<float>(i), -100, 0};
            slot->AddComponent<PointInfo>()->componentPref = roll;
        }
        auto* c = tray->AddComponent<Collections>();
        c->FindTagName = "PointRoll";
        c->Clip = engine::MakeClip("tray_tap", "sounds/tray_tap.wav");
        // The listener receives the tray's FindTagName, which is why the tests expect "PointRoll".
        c->OnMouseDownFromCollection.Add([this](const std::string& name) { handedOut.push_back(name); });
        // This frame starts the scripts. Points can be relied on after it.
        t.Frame();
        return c;
    }

    void Tap() {
        t.Down(0, 0);
        t.Frame();
        t.Up(0, 0);
        t.Frame();
    }

    // Counts the children of the slot, which has none of its own, so the result is the number of
    // objects made in it.
    static std::size_t Held(const PointInfo* slot) { return slot->gameObject().children().size(); }
};

}  // namespace

TEST_F(TrayTest, ATapFillsTheFirstFreeSlotOnly) {
    Collections* tray = Tray(3);
    ASSERT_EQ(tray->Points.size(), 3u);
    PointInfo* first = tray->Points[0].get();
    PointInfo* second = tray->Points[1].get();
    PointInfo* third = tray->Points[2].get();
    // Fills the first slot directly, without the tray. No sound or event comes from this, so the
    // single entries expected below belong to the tap.
    first->AddComponent(&first->gameObject());

    Tap();

    EXPECT_TRUE(second->Busy());
    EXPECT_FALSE(third->Busy());
    ASSERT_EQ(Held(second), 1u);
    GameObject* made = second->gameObject().children()[0];
    EXPECT_EQ(made->tag, "Roll");
    // The new object sits exactly at its slot, although the slot itself is placed relative to the
    // tray.
    EXPECT_EQ(made->position(), second->gameObject().position());
    EXPECT_EQ(Held(third), 0u);
    EXPECT_EQ(handedOut, (std::vector<std::string>{"PointRoll"}));
    EXPECT_EQ(mixer.played, (std::vector<std::string>{"tray_tap"}));
}

TEST_F(TrayTest, AFullTrayHandsOutNothingUntilASlotIsFreed) {
    Collections* tray = Tray(2);
    Tap();
    Tap();
    // The third tap finds both slots busy, so it makes no object, plays no sound and tells no
    // listener.
    Tap();
    EXPECT_EQ(handedOut.size(), 2u);
    EXPECT_EQ(mixer.played.size(), 2u);
    EXPECT_EQ(Held(tray->Points[0].get()) + Held(tray->Points[1].get()), 2u);

    // The first roll is served: its slot is freed and the next tap refills it.
    PointInfo* first = tray->Points[0].get();
    // Destroying the roll and freeing the slot are separate calls, and this test makes both. The
    // frame after them lets the old roll go, so that the slot ends up with one child and not two.
    t.world.Destroy(first->gameObject().children()[0]);
    first->RemoveComponent();
    t.Frame();
    Tap();
    EXPECT_EQ(handedOut.size(), 3u);
    EXPECT_TRUE(first->Busy());
    EXPECT_EQ(Held(first), 1u);
}

TEST_F(TrayTest, ATapDuringThePauseHandsOutNothing) {
    Collections* tray = Tray(2);
    t.world.Broadcast("OnPauseGame");
    Tap();
    EXPECT_TRUE(handedOut.empty());
    EXPECT_TRUE(mixer.played.empty());
    EXPECT_FALSE(tray->Points[0]->Busy());

    // A tap during the pause is dropped, not saved up: after the resume one tap gives one
    // hand-out.
    t.world.Broadcast("OnResumeGame");
    Tap();
    EXPECT_EQ(handedOut.size(), 1u);
    EXPECT_TRUE(tray->Points[0]->Busy());
}

TEST_F(TrayTest, ABusySlotMakesNoSecondObject) {
    Collections* tray = Tray(1);
    PointInfo* slot = tray->Points[0].get();
    EXPECT_NE(slot->AddComponent(&slot->gameObject()), nullptr);
    // A busy slot answers with null, so a caller has to check the result before using it.
    EXPECT_EQ(slot->AddComponent(&slot->gameObject()), nullptr);
    EXPECT_EQ(Held(slot), 1u);
}

TEST_F(TrayTest, OnlyTheTraysOwnSlotsPresentAtStartCount) {
    GameObject* tray = t.Box("tray", {0, 0, 5}, {150, 70});
    GameObject* decoration = t.world.CreateObject("label", tray);
    GameObject* slot = t.world.CreateObject("slot", tray);
    slot->AddComponent<PointInfo>()->componentPref = roll;
    // This slot is a grandchild of the tray, inside the label. The search covers direct children
    // only, so it must not be counted.
    GameObject* nested = t.world.CreateObject("nested", decoration);
    nested->AddComponent<PointInfo>()->componentPref = roll;
    auto* c = tray->AddComponent<Collections>();
    c->FindTagName = "";
    t.Frame();
    // Made after the frame in which the tray gathered its slots, so it stays out of Points even
    // though it is a direct child.
    GameObject* late = t.world.CreateObject("late", tray);
    late->AddComponent<PointInfo>()->componentPref = roll;

    ASSERT_EQ(c->Points.size(), 1u);
    EXPECT_EQ(c->Points[0].get(), slot->GetComponent<PointInfo>());
    EXPECT_EQ(c->FindTagName, "PointMeat");
    Tap();
    Tap();  // the one slot is full; the nested and the late ones are not seen
    EXPECT_FALSE(nested->GetComponent<PointInfo>()->Busy());
    EXPECT_FALSE(late->GetComponent<PointInfo>()->Busy());
}

TEST_F(TrayTest, ASlotWithoutATemplateStaysFreeAndSaysSo) {
    GameObject* tray = t.Box("tray", {0, 0, 5}, {150, 70});
    GameObject* slot = t.world.CreateObject("slot", tray);
    // The slot is left without a componentPref, so it has nothing to build from. A failed hand-out
    // must not mark it as busy, or it could never be filled later.
    auto* point = slot->AddComponent<PointInfo>();
    auto* c = tray->AddComponent<Collections>();
    c->OnMouseDownFromCollection.Add([this](const std::string& name) { handedOut.push_back(name); });
    t.Frame();
    Tap();
    EXPECT_FALSE(point->Busy());
    EXPECT_TRUE(handedOut.empty());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "has no template"));
}

// --- the kitchen's own templates ---

#include "kitchen/change_color_obj.h"
#include "kitchen/container.h"
#include "kitchen/find_container.h"
#include "kitchen/prefabs_food.h"
#include "kitchen/smock.h"

namespace {

// A counter with a rolls tray and a sausages tray from the kitchen templates:
// a roll slot on the counter and a sausage slot on the grill.
struct Counter {
    TestWorld t;
    engine::NullMixer mixer;
    Collections* rolls = nullptr;
    Collections* sausages = nullptr;
    PointInfo* rollSlot = nullptr;
    PointInfo* grillSlot = nullptr;

    Counter() {
        engine::Mixer::SetCurrent(&mixer);
        OnTouchEvents::Reset();
        t.world.BeginBuild();
        // Slots are given in world coordinates at the items' standing depth, while the trays stand
        // at z 30 and 250 units higher up.
        rolls = Tray("RollsCollection", {-200, 150, 30}, {-200, -100, kitchen::kStandZ}, kitchen::RollsTray());
        sausages = Tray("SausagesCollection", {200, 150, 30}, {200, -100, kitchen::kStandZ}, kitchen::SausagesTray());
        t.world.EndBuild();
        t.Frame();
        // The slot objects are created bare in Tray, and the PointInfo read here comes with the
        // kitchen's equipment, so this lookup must follow EquipTray.
        rollSlot = rolls->gameObject().FindChild("Point1")->GetComponent<PointInfo>();
        grillSlot = sausages->gameObject().FindChild("Point1")->GetComponent<PointInfo>();
    }
    ~Counter() {
        OnTouchEvents::Reset();
        engine::Mixer::SetCurrent(nullptr);
    }

    Collections* Tray(const char* tag, engine::Vec3 at, engine::Vec3 slotAt, const kitchen::TrayDef& def) {
        GameObject* tray = t.Box(tag, at, {150, 70});
        tray->tag = tag;
        // The child is created under the tray and then placed in world space. A roll slot at y
        // -100 under a tray at y 150 thus ends up 250 below it. It must exist before EquipTray is
        // called.
        t.world.CreateObject("Point1", tray)->SetPosition(slotAt);
        return kitchen::EquipTray(*tray, def);
    }

    void Tap(float x, float y) {
        t.Down(x, y);
        t.Frame();
        t.Up(x, y);
        t.Frame();
    }
    // Gives null for an empty slot, so a test can check for a missing object without indexing an
    // empty list.
    static GameObject* Held(PointInfo* slot) {
        auto& c = slot->gameObject().children();
        return c.empty() ? nullptr : c[0];
    }
};

}  // namespace

TEST(KitchenTemplates, AGrilledSausageDraggedOntoTheRollLandsWithItsGrillState) {
    Counter k;
    k.Tap(-200, 150);
    k.Tap(200, 150);
    GameObject* roll = Counter::Held(k.rollSlot);
    GameObject* sausage = Counter::Held(k.grillSlot);
    ASSERT_NE(roll, nullptr);
    ASSERT_NE(sausage, nullptr);
    EXPECT_EQ(roll->tag, "Roll");
    EXPECT_EQ(sausage->tag, "SausagesAndMeat");
    EXPECT_EQ(k.mixer.played, (std::vector<std::string>{"tray_tap", "tray_tap"}));

    // 420 frames of 1/60 s make the 7 s, just past the point where the sausage is ready. The state
    // check that follows makes sure the drag starts with a cooked sausage.
    for (int i = 0; i < 60 * 7; ++i) k.t.Frame();  // 7 s: ready since 6.70 s
    ASSERT_EQ(sausage->GetComponent<ChangeColorObj>()->currentState, 2);

    k.t.Down(200, -100);
    k.t.Frame();
    // Ten moves of 40 units take the pointer from x 200 to -200, with a frame for each, so the
    // sausage is carried across instead of jumping to the roll.
    for (int i = 1; i <= 10; ++i) {
        k.t.Move(200 - 40.0f * static_cast<float>(i), -100);
        k.t.Frame();
    }
    k.t.Up(-200, -100);
    k.t.Frame();
    k.t.Frame();

    Container* c = roll->GetComponent<Container>();
    // The roll reports 3 for a sausage whose currentState was 2 when the drag began, so the two
    // numbers are not on the same scale.
    EXPECT_EQ(c->GatStateSausage(), 3);
    EXPECT_FALSE(k.grillSlot->Busy());
    EXPECT_EQ(Counter::Held(k.grillSlot), nullptr);
    EXPECT_TRUE(k.rollSlot->Busy());
    // The sausage now lies in front of the roll's back half and behind its front half.
    const float lid = roll->FindChild("TopRoll")->position().z;
    // Depth falls towards the camera at z -100, so the sausage needs a smaller z than TopRoll and
    // a larger one than BottomRoll. It must also stay above the camera's own z, or it would lie
    // behind the viewer.
    const float landed = roll->FindChild("Sausage")->position().z;
    const float front = roll->FindChild("BottomRoll")->position().z;
    EXPECT_LT(landed, lid);
    EXPECT_LT(front, landed);
    EXPECT_GT(landed, k.t.cameraObject->position().z);
    engine::DrawList drawn;
    engine::BuildDrawList(k.t.world, drawn);
    std::vector<std::string> order;  // far to near
    // The list holds everything drawn, trays included, so it is cut down to the three parts whose
    // order matters. This checks the real drawing order, not just the z values.
    for (const engine::DrawCommand& d : drawn.commands)
        if (d.objectName == "TopRoll" || d.objectName == "Sausage" || d.objectName == "BottomRoll")
            order.emplace_back(d.objectName);
    EXPECT_EQ(order, (std::vector<std::string>{"TopRoll", "Sausage", "BottomRoll"}));

    k.Tap(200, 150);  // the grill slot takes a new sausage
    EXPECT_TRUE(k.grillSlot->Busy());
}

TEST(KitchenTemplates, FoodItemsHideEveryPartUntilItLandsAndStackWhatLands) {
    struct Case {
        const char* name;
        engine::TemplateRef tpl;
        const char* tag;
        std::vector<StatesContainer> adds;                 // in landing order
        std::vector<const char*> backToFront;              // parts after landing, far to near
    };
    using S = StatesContainer;
    // The landing order is mixed on purpose for the check: in the bun, mustard lands first but
    // ends up next to the top bread. Each part therefore has its own fixed depth, whatever lands
    // before it. Names can differ from states, as the bun's ketchup child is called KetchupButton.
    const std::vector<Case> cases = {
        {"roll", kitchen::HotDogRollTemplate(), "Roll", {S::Salad, S::Sausage, S::Onion, S::Ketchup, S::Gorchica},
         {"TopRoll", "Salad", "Sausage", "Onion", "Ketchup", "Gorchica", "BottomRoll"}},
        {"bun", kitchen::BurgerBunTemplate(), "Button", {S::Gorchica, S::Meat, S::Onion, S::Salad, S::Ketchup},
         {"BottomBread", "Salad", "Meat", "Onion", "KetchupButton", "GorchicaButton", "TopBread"}},
        {"plate", kitchen::PlateTemplate(), "Plate", {S::Fish, S::Onion, S::Salad},
         {"Plate", "Salad", "Fish", "Onion"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, so the parts and log entries of one food item cannot reach
        // the next.
        TestWorld t;
        engine::NullMixer mixer;
        engine::Mixer::SetCurrent(&mixer);
        GameObject* item = t.world.Instantiate(c.tpl, {0, -100, kitchen::kStandZ});
        t.Frame();
        EXPECT_EQ(item->tag, c.tag) << c.name;
        Container* box = item->GetComponent<Container>();
        ASSERT_NE(box, nullptr) << c.name;
        ASSERT_NE(item->GetComponent<engine::Collider>(), nullptr) << c.name;
        // Hidden parts wait behind the scenery (the backdrop stands at z 80), also
        // while the item is lifted to the camera's depth by a drag.
        for (float standZ : {kitchen::kStandZ, t.cameraObject->position().z}) {
            item->SetPosition({0, -100, standZ});
            for (const char* part : c.backToFront) {
                GameObject* p = item->FindChild(part);
                ASSERT_NE(p, nullptr) << c.name << " " << part;
                // Parts tagged "Selected" are in view from the beginning, such as the item's own
                // base, so the rule for hidden parts does not apply to them.
                const bool inViewFromStart = p->tag == "Selected";
                if (!inViewFromStart) {
                    EXPECT_GT(p->position().z, 80.0f) << c.name << " " << part << " at " << standZ;
                }
            }
        }
        // The loop left the item at the camera's depth, so it goes back to its place before the
        // parts land and are compared with the camera.
        item->SetPosition({0, -100, kitchen::kStandZ});
        for (S s : c.adds) EXPECT_TRUE(box->NewState(s, engine::MakeMaterial("look", nullptr), 3)) << c.name;
        // Compares neighbours, so seven parts give six pairs. Writing i + 1 on the left avoids
        // subtracting from an unsigned size, which would wrap round for an empty list.
        for (std::size_t i = 0; i + 1 < c.backToFront.size(); ++i) {
            const float far = item->FindChild(c.backToFront[i])->position().z;
            const float near = item->FindChild(c.backToFront[i + 1])->position().z;
            EXPECT_GT(far, near) << c.name << ": " << c.backToFront[i] << " / " << c.backToFront[i + 1];
            EXPECT_GT(near, t.cameraObject->position().z) << c.name;
        }
        // The mixer is a local of this pass, so the global pointer is cleared before it goes out
        // of scope.
        engine::Mixer::SetCurrent(nullptr);
    }
}

TEST(KitchenTemplates, GrilledIngredientsCookThroughTheirFiveLooks) {
    using kitchen::Grilled;
    for (Grilled kind : {Grilled::Sausage, Grilled::Patty, Grilled::Fish, Grilled::Steak, Grilled::Mushroom,
                         Grilled::Onion}) {
        TestWorld t;
        GameObject* o = t.world.Instantiate(kitchen::GrilledTemplate(kind), {0, 0, kitchen::kStandZ});
        t.Frame();
        // The number of the kind is added to each message, so a failure shows which ingredient it
        // came from.
        const int k = static_cast<int>(kind);
        EXPECT_EQ(o->tag, "SausagesAndMeat") << k;
        auto* cook = o->GetComponent<ChangeColorObj>();
        ASSERT_NE(cook, nullptr) << k;
        ASSERT_EQ(cook->Materials.size(), 5u) << k;
        EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Count")) << k;
        const bool onion = kind == Grilled::Onion;
        // The onion keeps five entries like the others, but they are null, and it has no
        // BlickMaterial either. Code that walks through the looks must therefore accept a null
        // material, while Ready is set for the onion too.
        for (const engine::MaterialRef& m : cook->Materials) EXPECT_EQ(m != nullptr, !onion) << k;
        EXPECT_EQ(cook->BlickMaterial != nullptr, !onion) << k;
        EXPECT_NE(cook->Ready, nullptr) << k;
        auto* drop = o->GetComponent<FindContainer>();
        ASSERT_NE(drop, nullptr) << k;
        // The state the ingredient adds and the tag it searches for must agree. The expected tag
        // is worked out from the state found on the object, so the two are checked as a pair.
        EXPECT_EQ(drop->NewState, kitchen::IngredientState(kind)) << k;
        EXPECT_EQ(drop->FindTagName, kitchen::DefaultGoesInto(drop->NewState)) << k;
        GameObject* smoke = o->FindChild("Smoke");
        ASSERT_NE(smoke, nullptr) << k;
        EXPECT_NE(smoke->GetComponent<Smock>(), nullptr) << k;
        // The smoke is there from the start but must not be emitting after the first frame.
        EXPECT_FALSE(smoke->GetComponent<engine::ParticleEmitter>()->emitting) << k;
    }
}
