// Handing items over: what a drop on the entered customer does to the item,
// its slot and the order.
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "customers/find_people_dream.h"
#include "kitchen/container.h"
#include "kitchen/point_info.h"

namespace {

// Each test starts with a fresh customer who has already arrived and has an open order. The tests
// build an item with Item(), drop it with HandOver() and then look at the order, the item and the
// slot.
class ServingTest : public CustomerTest {
protected:
    PeopleLogic* customer = nullptr;
    Dream* order = nullptr;

    ServingTest() {
        customer = Customer();
        // The order is read only after the arrival, and `order` stays a plain pointer into the
        // customer's own.
        Arrive(*customer);
        order = customer->CurrentDream.get();
    }

    // An item of `kind` in a counter slot (or under a plain object), started.
    FindPeopleDream* Item(DreamType kind, bool inSlot = true) {
        engine::GameObject* slot = tw.world.CreateObject("Slot");
        slot->localPosition = {300, -200, 20};
        // PointInfo is what makes the parent a counter slot that can be busy or free; drinks are
        // tested without it.
        if (inSlot) slot->AddComponent<PointInfo>();
        engine::GameObject* item = tw.world.CreateObject("Item", slot);
        item->localPosition = {0, 0, 0};
        auto* serve = item->AddComponent<FindPeopleDream>();
        serve->dreamType = kind;
        // The kind is set before this frame, so it is already in place when the component starts.
        tw.Frame();
        return serve;
    }
    // Pressed, carried over the customer (it lights up if it wants it), released.
    void HandOver(FindPeopleDream& item) {
        // The order matters: the release has to come while the customer is still entered, so
        // OnPointerExit follows it. The item is moved over the customer in between, which lets the
        // tests tell whether it stayed there or went back.
        item.OnPointerDown();
        customer->OnPointerEnter();
        item.gameObject().SetPosition(customer->gameObject().position());
        item.OnPointerUp();
        customer->OnPointerExit();
        tw.Frame();
    }
};

TEST_F(ServingTest, ADrinkIsServedOnceAndStaysInTheScene) {
    order->AddDrink(DrinkType::Tea);
    FindPeopleDream* tea = Item(DreamType::DrinkTea, false);
    // A Ref turns empty when its object is destroyed, so it can be tested safely where the raw
    // pointer could not.
    engine::Ref<FindPeopleDream> kept = tea;
    const engine::Vec3 over = customer->gameObject().position();
    HandOver(*tea);
    EXPECT_FALSE(order->ShowDrink);
    EXPECT_EQ(order->orderPrice, 7);
    ASSERT_TRUE(kept) << "the drink goes back to its place through its own drag";
    EXPECT_EQ(tea->gameObject().position(), over) << "and the serve does not move it";
    HandOver(*tea);
    // Still 7 and not 14: a drink already served adds nothing to the price.
    EXPECT_EQ(order->orderPrice, 7) << "the second one is refused";
}

TEST_F(ServingTest, AFriesPortionServesOnePortionAndFreesItsSlot) {
    order->AddFrenchFries(2);
    FindPeopleDream* fries = Item(DreamType::FrenchFries);
    engine::GameObject* slot = fries->gameObject().parent();
    engine::Ref<FindPeopleDream> portion = fries;
    // Set by hand so that the None expected at the end proves the serve clears it.
    OnTouchEvents::CurrentComponetDreamState = DreamType::FrenchFries;
    HandOver(*fries);
    // Two were ordered and one is served, so one remains and the fries stay on the order.
    EXPECT_EQ(order->freeCount, 1);
    EXPECT_TRUE(order->ShowFrenchFries);
    EXPECT_FALSE(portion) << "the portion is gone";
    EXPECT_FALSE(slot->GetComponent<PointInfo>()->Busy());
    EXPECT_EQ(OnTouchEvents::CurrentComponetDreamState, DreamType::None);
}

TEST_F(ServingTest, WhatTheCustomerDoesNotTakeGoesBackToItsSlot) {
    struct Case {
        const char* what;
        DreamType kind;
        bool sausage;
    };
    const Case cases[] = {
        {"a roll without its sausage", DreamType::HotDogRoll, false},
        {"a burger for a hot-dog order", DreamType::HotDogButton, true},
        {"fries nobody ordered", DreamType::FrenchFries, false},
    };
    // All cases go to the same customer, so each refusal must also leave the order intact for the
    // next one; the price of 0 at the end covers them all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FindPeopleDream* item = Item(c.kind);
        if (c.kind != DreamType::FrenchFries) {
            auto* food = item->gameObject().AddComponent<Container>();
            food->isSausage = food->isMeat = c.sausage;
            // The colour is the same one that gets a hot dog accepted in the next test, so a
            // refusal here comes from the missing sausage or the wrong kind.
            food->currentColorSausage = food->currentColorMeat = 3;
            item->container = food;
        }
        item->OnPointerDown();
        if (!c.sausage && c.kind == DreamType::HotDogRoll) {
            EXPECT_EQ(OnTouchEvents::CurrentComponetDreamState, DreamType::None) << "not announced";
        }
        HandOver(*item);
        EXPECT_TRUE(order->ShowFood);
        // HandOver left the item over the customer, so matching its slot's position shows that it
        // was carried back.
        EXPECT_EQ(item->gameObject().position(), item->gameObject().parent()->position());
        EXPECT_TRUE(item->gameObject().activeSelf());
    }
    EXPECT_EQ(order->orderPrice, 0);
}

TEST_F(ServingTest, AServedHotDogLeavesItsSlotFree) {
    FindPeopleDream* item = Item(DreamType::HotDogRoll);
    auto* food = item->gameObject().AddComponent<Container>();
    food->isSausage = true;
    food->currentColorSausage = 3;
    item->container = food;
    engine::GameObject* slot = item->gameObject().parent();
    engine::Ref<FindPeopleDream> served = item;
    HandOver(*item);
    EXPECT_FALSE(order->ShowFood);
    EXPECT_FALSE(served);
    EXPECT_FALSE(slot->GetComponent<PointInfo>()->Busy());
    // The food was the whole order, so serving it finishes the customer too.
    EXPECT_EQ(customer->currentState, StatePeople::KillDream) << "paid: nothing else was ordered";
}

}  // namespace
