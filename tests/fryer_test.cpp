// The fryer: one tap, a fixed frying time, portions only in free fries slots,
// and the basket that sinks and comes back up.
#include <gtest/gtest.h>

#include "customers/find_people_dream.h"
#include "kitchen/find_trash.h"
#include "kitchen/move_component.h"
#include "kitchen/point_info.h"
#include "kitchen/potatoes.h"
#include "kitchen/prefabs_tools.h"
#include "test_world.h"

using engine::GameObject;

namespace {

constexpr float kStep = 0.25f;  // exact in binary: 12 steps are 3 s

// The tests share one fryer at (300, -120) with an optional basket and a row of slots. They call
// Build first, since the pointers are null and the slot list is empty until then.
struct Fryer : ::testing::Test {
    TestWorld t;
    Potatoes* fryer = nullptr;
    GameObject* basket = nullptr;
    std::vector<PointInfo*> slots;

    // Puts the whole scene together before running a frame, because the fryer looks up its basket
    // and slots on its first one. An object added after Build would come too late for that search.
    void Build(int slotCount, bool withBasket = true) {
        GameObject* f = t.Box("PotatoesCollection", {300, -120, 30}, {160, 130});
        fryer = f->AddComponent<Potatoes>();
        if (withBasket) {
            basket = t.world.CreateObject("Basket", f);
            basket->tag = "ContentTaz";
            basket->SetPosition({300, -96, 7});
        }
        // One template serves all the slots; a portion is made from it when a batch ends.
        auto fries = engine::MakeTemplate("FrenchFries", [](GameObject& root) { root.tag = "FrenchFries"; });
        for (int i = 0; i < slotCount; ++i) {
            GameObject* s = t.world.CreateObject("PointFrenchFries", f);
            s->tag = "PointFrenchFries";
            // Slots stand 60 units apart, so three of them are at x 270, 330 and 390.
            s->SetPosition({270.0f + 60.0f * static_cast<float>(i), -218, 20});
            slots.push_back(s->AddComponent<PointInfo>());
            slots.back()->componentPref = fries;
        }
        // After this frame the fryer has its basket list and the basket's resting depth, which the
        // tests read straight after Build.
        t.Frame(kStep);
    }
    // The slots are created without children, so whatever hangs under them is a portion.
    int Portions() const {
        int n = 0;
        for (PointInfo* s : slots) n += static_cast<int>(s->gameObject().children().size());
        return n;
    }
    void Tap() {
        t.Down(300, -120);
        t.Up(300, -120);
    }
};

}  // namespace

// The second tap comes at 1 s. A restarted batch would end at 4 s, so portions at exactly 3 s,
// after 1 + 3 + 7 + 1 frames, prove that the first timer kept running.
TEST_F(Fryer, SecondTapDoesNotRestartTheBatch) {
    Build(2);
    Tap();
    t.Frame(kStep);  // the batch runs from this frame
    EXPECT_TRUE(fryer->start);
    EXPECT_EQ(basket->position().z, Potatoes::SunkZ);
    t.Frames(3, kStep);  // 1 s
    Tap();
    t.Frames(7, kStep);  // 2.75 s after the first tap
    EXPECT_EQ(Portions(), 0);
    EXPECT_EQ(basket->position().z, Potatoes::SunkZ);
    t.Frame(kStep);  // 3 s
    EXPECT_EQ(Portions(), 2);
    EXPECT_FALSE(fryer->start);
    // Back at zero, so the next batch gets its full frying time.
    EXPECT_EQ(fryer->curCookingTime, 0);
    EXPECT_EQ(basket->position(), (engine::Vec3{300, -96, 7})) << "raised back, x and y untouched";
}

TEST_F(Fryer, BatchFillsOnlyTheFreeSlots) {
    Build(3);
    // Puts a portion into the middle slot by hand, through the slot's own method. The pointer is
    // kept to show later that the batch left this very object in place.
    GameObject* kept = slots[1]->AddComponent(&slots[1]->gameObject());
    ASSERT_NE(kept, nullptr);
    Tap();
    t.Frames(12, kStep);
    for (int i : {0, 2}) {
        EXPECT_TRUE(slots[i]->Busy()) << i;
        ASSERT_EQ(slots[i]->gameObject().children().size(), 1u) << i;
        EXPECT_EQ(slots[i]->gameObject().children()[0]->position(), slots[i]->gameObject().position()) << i;
    }
    ASSERT_EQ(slots[1]->gameObject().children().size(), 1u) << "no second portion in a busy slot";
    EXPECT_EQ(slots[1]->gameObject().children()[0], kept);

    // Every slot full: the next batch makes nothing.
    Tap();
    t.Frames(12, kStep);
    EXPECT_EQ(Portions(), 3);
}

// The stray carries the basket's tag and exists before Build, so the fryer's search could pick it
// up. Only the basket under the fryer may be taken.
TEST_F(Fryer, BasketContentOutsideTheFryerIsIgnored) {
    GameObject* stray = t.world.CreateObject("Stray");
    stray->tag = "ContentTaz";
    stray->localPosition = {0, 0, 3};
    Build(1);
    ASSERT_EQ(fryer->ContentTaz.size(), 1u);
    EXPECT_EQ(fryer->ContentTaz[0], basket->ref());
    // The depth the basket had at rest, 7 as set in Build, is what it is raised back to.
    EXPECT_EQ(fryer->oldZ, 7);
    Tap();
    t.Frame(kStep);
    EXPECT_EQ(stray->position().z, 3);
}

TEST_F(Fryer, MissingPiecesAreLoggedAndTheFryerStillWorks) {
    Build(1, /*withBasket=*/false);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "ContentTaz the not fond!"));
    Tap();
    t.Frames(12, kStep);
    EXPECT_EQ(Portions(), 1) << "cooks without a basket";

    // A second world, with neither basket nor slots. Its first frame comes before the tap, so the
    // failed search has already happened when the batch starts.
    TestWorld bare;
    GameObject* f = bare.Box("PotatoesCollection", {0, 0, 30}, {160, 130});
    auto* lone = f->AddComponent<Potatoes>();
    bare.Frame(kStep);
    bare.Down(0, 0);
    bare.Up(0, 0);
    bare.Frames(12, kStep);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "FindPointFrenchFriesTagName the not fond!"));
    // A tap during a batch does not start another, so a flag left true here would block the fryer
    // for good.
    EXPECT_FALSE(lone->start) << "the batch still ends";
}

// The scene's fryer: its basket hides behind the fryer's front while frying,
// and the portions it makes can be dragged, served and thrown away.
TEST(FryerPiece, BasketSinksBehindTheFrontAndPortionsFillTheSlots) {
    TestWorld t;
    // Used twice: as the places given to the fryer and as the positions expected of the portions.
    const engine::Vec3 slots[] = {{270, -218, 20}, {330, -218, 20}};
    // Served the way the scene serves them.
    auto servable = prefabs_tools::FrenchFriesTemplate(
        [](GameObject& root) { root.AddComponent<FindPeopleDream>()->dreamType = DreamType::FrenchFries; });
    GameObject* fryer = prefabs_tools::MakeFryer(t.world, {290, -122, 30}, slots, servable);
    t.Frame(kStep);
    EXPECT_EQ(t.world.FindWithTag("PotatoesCollection"), fryer);
    GameObject* front = fryer->FindChild("Body");
    GameObject* basket = t.world.FindWithTag("ContentTaz");
    ASSERT_TRUE(front && basket);
    // Smaller z is nearer to the viewer, so sinking the basket means raising its z above that of
    // the front.
    EXPECT_LT(basket->position().z, front->position().z) << "at rest the basket shows in front";

    t.Down(290, -122);
    t.Up(290, -122);
    t.Frame(kStep);
    EXPECT_GT(basket->position().z, front->position().z) << "sunk behind the front";
    // With the frame after the tap this makes twelve, or 3 s, which ends the batch.
    t.Frames(11, kStep);
    EXPECT_LT(basket->position().z, front->position().z) << "raised again";

    std::vector<GameObject*> points = t.world.FindObjectsWithTag("PointFrenchFries");
    ASSERT_EQ(points.size(), 2u);
    std::vector<GameObject*> fries = t.world.FindObjectsWithTag("FrenchFries");
    ASSERT_EQ(fries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Pairs portions and slots by index, so this relies on both tag searches returning objects
        // in slot order.
        EXPECT_EQ(fries[i]->parent(), points[i]);
        EXPECT_EQ(fries[i]->position(), slots[i]);
        EXPECT_NE(fries[i]->GetComponent<engine::Collider>(), nullptr);
        EXPECT_NE(fries[i]->GetComponent<MoveComponent>(), nullptr);
        EXPECT_NE(fries[i]->GetComponent<FindTrash>(), nullptr);
        ASSERT_NE(fries[i]->GetComponent<FindPeopleDream>(), nullptr);
        EXPECT_EQ(fries[i]->GetComponent<FindPeopleDream>()->dreamType, DreamType::FrenchFries);
    }
}
