// One customer: its walk, its patience and faces, the order it draws, its
// highlight during a serve drag, paying or leaving, and its sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "customer_fixture.h"
#include "customers/money_generator.h"
#include "kitchen/container.h"

namespace {

// The tests place a customer with Customer(), bring it to the counter with Arrive(), then let
// frames pass or write its public state and clock directly, which reaches a late stage without
// waiting for it.
class PeopleTest : public CustomerTest {
protected:
    // Serves the whole order as drawn: the food made perfectly, then the drink and every fries portion.
    void ServeAll(PeopleLogic& p) {
        // The bubble is held as a plain pointer across the calls below, so it has to outlive the
        // last of them. ASSERT_NE leaves only this helper, not the test, so the caller checks
        // CurrentDream itself first.
        Dream* d = p.CurrentDream.get();
        ASSERT_NE(d, nullptr);
        auto* c = tw.world.CreateObject("Item")->AddComponent<Container>();
        c->isSausage = c->isMeat = true;
        c->currentColorSausage = c->currentColorMeat = 3;
        if (d->ShowFood) d->RemuveFood(d->HotDogTypeDream, 1, c);
        // The fries loop ends only because each call takes a portion and the last one clears
        // ShowFrenchFries.
        if (d->ShowDrink) d->RemuveDrink(d->DrinkTypeDream);
        while (d->ShowFrenchFries) d->RemuveFrenchFries(FrenchFriesType::FrenchFries1);
    }
    // How many draws the shared generator made since `before`.
    static int DrawsSince(engine::Random before) {
        // `before` is a copy, so stepping it leaves the shared generator alone. The number of
        // steps until both states are equal is the answer: 0 when nothing was drawn, 99 at the
        // most.
        for (int n = 0; n < 100; ++n) {
            if (before.state() == GeneratePeople::random.state()) return n;
            before.NextU32();
        }
        // No match within 99 draws; -1 equals none of the expected counts.
        return -1;
    }
    // Relies on the fixture's material names, face0 to face3 and blink0 to blink3.
    std::string FaceName(PeopleLogic& p) { return p.FaceRenderer()->sharedMaterial()->name; }
};

TEST_F(PeopleTest, WalksSlowerOverTheLastUnitsAndStopsWithinOneOfItsStopPoint) {
    PeopleLogic* near = Customer(0.5f);
    tw.Frame();
    EXPECT_FLOAT_EQ(near->gameObject().position().x, -0.5f) << "within 1 unit: arrived, nothing moves";
    EXPECT_EQ(near->currentState, StatePeople::GenerateDream);
    // Customer() steps a frame before it places the newcomer, so `near` is checked above, before
    // this call.
    PeopleLogic* twenty = Customer(20);
    tw.Frame();
    // Full pace for one frame is 1.1 * (1/60) / 0.015 = 1.222 units; with 20 units left it is cut
    // to 20/30 of that, about 0.815. So x ends near -19.185 and the bob is sin(-3.837), about
    // 0.64.
    const float step = 1.1f * (1.0f / 60) / 0.015f * (20.0f / 30.0f);
    EXPECT_NEAR(twenty->gameObject().position().x, -20 + step, 1e-4);
    EXPECT_FLOAT_EQ(twenty->gameObject().position().z, 112) << "walking 100 behind its placement";
    EXPECT_NEAR(twenty->gameObject().position().y, std::sin((-20 + step) * 0.2f), 1e-4) << "bobbing";
}

TEST_F(PeopleTest, PatienceRunsThroughFourFacesThenItShakesAndLeaves) {
    PeopleLogic* p = Customer();
    Arrive(*p);
    ASSERT_EQ(p->currentState, StatePeople::White);
    EXPECT_FLOAT_EQ(p->gameObject().position().z, 11) << "every customer stands at 11 at the counter";
    // 900 ticks / 29.7 = 30.3 s, times 1.1 = 33.33 s, split over four faces: 8.33 s each.
    const float stage = 900 / 29.7f * 1.1f / 4;
    EXPECT_FLOAT_EQ(p->timeNext, stage);
    struct Step {
        float at;  // seconds of waiting
        int face;
        int satisfaction;
        StatePeople state;
    };
    // The rows probe 0.1 s before or after a change: 8.23, 8.43, 16.77, 25.1 and 33.23 s.
    // Satisfaction runs one behind the face but not below 0, and the shake starts with face 3.
    const Step steps[] = {
        {stage - 0.1f, 0, 0, StatePeople::White},
        {stage + 0.1f, 1, 0, StatePeople::White},
        {2 * stage + 0.1f, 2, 1, StatePeople::White},
        {3 * stage + 0.1f, 3, 2, StatePeople::Shake},
        {4 * stage - 0.1f, 3, 2, StatePeople::Shake},
    };
    float waited = 0;
    for (const Step& s : steps) {
        // Only the difference is stepped, since the waiting adds up from row to row: 494, 12, 500,
        // 500 and 488 frames.
        tw.Frames(static_cast<int>(std::round((s.at - waited) * 60)));
        waited = s.at;
        EXPECT_EQ(p->currentFaceState, s.face) << "at " << s.at << " s";
        // Only the last digit is compared, so the check also holds during a blink, when blinkN
        // stands in for faceN.
        EXPECT_EQ(FaceName(*p).substr(FaceName(*p).size() - 1), std::to_string(s.face));
        EXPECT_EQ(p->satisfactionState, s.satisfaction);
        EXPECT_EQ(p->currentState, s.state);
    }
    EXPECT_TRUE(Played("angry"));
    EXPECT_TRUE(p->pointStopInfo->isLoced);
    // Customer() bypasses the spawner and does not touch this count, so it is set by hand for the
    // leaving to bring back to 0.
    GeneratePeople::customersAtOnce = 1;
    // 12 frames are 0.2 s and take the wait from 33.23 s to 33.43 s, just past its end at 33.33 s.
    tw.Frames(12);
    EXPECT_FALSE(p->pointStopInfo->isLoced) << "freed when its patience is over";
    EXPECT_EQ(p->currentState, StatePeople::DriveBack);
    EXPECT_EQ(p->gameObject().FindChild("PointDream"), nullptr);
    EXPECT_TRUE(Played("away"));
    // The Ref turns false once the customer is destroyed; the plain `p` must not be used after the
    // frames below.
    engine::Ref<PeopleLogic> gone = p;
    tw.Frames(60 * 12);
    EXPECT_FALSE(gone) << "removed after walking home";
    EXPECT_EQ(GeneratePeople::customersAtOnce, 0) << "its place in the limit is free";
    // A customer who leaves without paying still counts in the account.
    EXPECT_EQ(GameSattings::AccountController()->CustumersCount(), 1);
}

TEST_F(PeopleTest, APartialServeMakesItOneStageHappier) {
    struct Case {
        const char* what;
        int face;
        StatePeople state;
        int faceAfter;
        StatePeople stateAfter;
        bool freshClock;
    };
    // At face 0 there is no happier stage to go back to, so the clock runs on instead of starting
    // again.
    const Case cases[] = {
        {"at face 2", 2, StatePeople::White, 1, StatePeople::White, true},
        {"while shaking", 3, StatePeople::Shake, 2, StatePeople::White, true},
        {"at face 0 nothing changes", 0, StatePeople::White, 0, StatePeople::White, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeopleLogic* p = Customer();
        Arrive(*p);
        p->currentFaceState = c.face;
        p->currentState = c.state;
        // Any value but 0 tells a restarted clock from one left as it was.
        p->currTime = 2;
        p->BackStateAndFace();
        EXPECT_EQ(p->currentFaceState, c.faceAfter);
        EXPECT_EQ(p->currentState, c.stateAfter);
        EXPECT_FLOAT_EQ(p->currTime, c.freshClock ? 0 : 2);
        // Satisfaction follows the new face, one behind it: face 2 gives 1, faces 1 and 0 give 0.
        EXPECT_EQ(p->satisfactionState, c.faceAfter == 2 ? 1 : 0);
    }
}

// What a customer may ask for on a menu, over many seeds.
TEST_F(PeopleTest, OrdersFollowTheMenuRules) {
    struct Case {
        const char* what;
        FoodMask foods;
        SauceMask sauce;
        int fries;
    };
    FoodMask hotDogBurger;
    hotDogBurger.isHotDog = hotDogBurger.isHamburger = true;
    FoodMask steak;
    steak.isDisheSteak = true;
    FoodMask fish;
    fish.isDisheFish = true;
    // At 50 each sauce comes up about half the time, so over 400 seeds a forbidden pair would show
    // if it could be drawn.
    const SauceMask everything{50, 50, 50, 50, 50, 50, 50};
    const Case cases[] = {
        {"hot dogs and burgers", hotDogBurger, everything, 3},
        {"steak dishes", steak, everything, 0},
        {"fish dishes", fish, everything, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int friesCounts[4] = {};
        // Fixed seeds make the counts the same in each run.
        for (std::uint64_t seed = 1; seed <= 400; ++seed) {
            GeneratePeople::random.Seed(seed);
            PeopleLogic p;
            p.LevelOrderItems = Menu(c.foods, c.sauce, {}, c.fries);
            p.FrenchFriesLavel = static_cast<FrenchFriesType>(c.fries);
            Dream* d = tw.world.Instantiate(BubbleTemplate(), {0, 0, 0})->GetComponent<Dream>();
            p.DrawOrder(*d);
            // In a drawn order the pct fields serve as yes or no: non-zero means the sauce is
            // wanted.
            const SauceMask& m = d->SauceMask;
            const bool sandwich = d->HotDogTypeDream == HotDogType::Hot_dog || d->HotDogTypeDream == HotDogType::Hamburger;
            EXPECT_FALSE(m.pctOnion && m.pctSalad);
            if (d->HotDogTypeDream == HotDogType::DisheSteak) {
                EXPECT_FALSE(m.pctOnion);
            }
            if (sandwich) {
                EXPECT_FALSE(m.pctSauce1 || m.pctSauce2 || m.pctEgg);
            }
            if (!sandwich) {
                EXPECT_FALSE(m.pctKetchup || m.pctGorchica);
            }
            EXPECT_EQ(d->DrinkTypeDream, DrinkType::None) << "the menu offers no drink";
            ++friesCounts[d->freeCount];
            tw.world.Destroy(&d->gameObject());
        }
        for (int n = 0; n <= 3; ++n) {
            if (n <= c.fries) {
                // Portions 0 to c.fries should be equally likely, within a quarter. In whole
                // numbers that is 100 ± 25 for 3 and 133 ± 33 for 2; for 0, all 400 fall on n = 0.
                EXPECT_NEAR(friesCounts[n], 400 / (c.fries + 1), 400 / (c.fries + 1) / 4) << n << " portions";
            } else {
                EXPECT_EQ(friesCounts[n], 0);
            }
        }
        tw.Frame();
    }
}

TEST_F(PeopleTest, TheOrderIsDrawnInItsFixedSequence) {
    FoodMask foods;
    foods.isHotDog = foods.isHamburger = foods.isDisheFish = true;  // fish is never a candidate here
    DrinksMask drinks;
    drinks.isTea = drinks.isCocaColla = true;
    PeopleLogic p;
    p.LevelOrderItems = Menu(foods, {40, 60, 30, 20, 0, 0, 0}, drinks, 2);
    p.FrenchFriesLavel = FrenchFriesType::FrenchFries2;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        GeneratePeople::random.Seed(seed);
        // A second generator with the same seed replays the expected draws: food, salad, onion,
        // ketchup, mustard, drink roll, drink kind if wanted, fries. That is 7 draws, or 8 with a
        // drink. Moving one of these lines shifts the results of those after it.
        engine::Random g(seed);
        const HotDogType food = g.Next(2) == 0 ? HotDogType::Hot_dog : HotDogType::Hamburger;
        const bool salad = g.Next(100) < 20;
        // The draw stands left of && so that it is made even when salad rules onion out. Turned
        // round, the short circuit would skip it and put each later draw one off.
        const bool onion = g.Next(100) < 30 && !salad;
        const bool ketchup = g.Next(100) < 40;
        const bool mustard = g.Next(100) < 60;
        // Strictly above the menu's 50: of the rolls 0 to 99, the 49 from 51 up want a drink.
        const bool wantsDrink = g.Next(100) > 50;
        const DrinkType drink = !wantsDrink ? DrinkType::None : (g.Next(2) == 0 ? DrinkType::CocaColla : DrinkType::Tea);
        const int fries = g.Next(3);

        Dream* d = tw.world.Instantiate(BubbleTemplate(), {0, 0, 0})->GetComponent<Dream>();
        p.DrawOrder(*d);
        EXPECT_EQ(d->HotDogTypeDream, food);
        EXPECT_EQ(d->SauceMask.pctSalad != 0, salad);
        EXPECT_EQ(d->SauceMask.pctOnion != 0, onion);
        EXPECT_EQ(d->SauceMask.pctKetchup != 0, ketchup);
        EXPECT_EQ(d->SauceMask.pctGorchica != 0, mustard);
        EXPECT_EQ(d->DrinkTypeDream, drink);
        EXPECT_EQ(d->freeCount, fries);
        // Equal states also show that the three sauces at 0 cost no draw.
        EXPECT_EQ(GeneratePeople::random.state(), g.state()) << "no draw more or less";
        tw.world.Destroy(&d->gameObject());
    }
}

TEST_F(PeopleTest, RollsOfZeroAndTheDrinkCandidateDrawOnlyWhenNeeded) {
    struct Case {
        const char* what;
        SauceMask sauce;
        DrinksMask drinks;
        // The roll has to exceed this, so a larger value means fewer drinks: -1 lets each roll
        // from 0 to 99 pass, 100 lets none.
        int pctDrink;
        int draws;
    };
    DrinksMask tea;
    tea.isTea = true;
    // Three draws are fixed. Each sauce above 0 adds one, and a wanted drink adds one only if the
    // menu offers a candidate: ketchup alone gives 3 + 1 = 4.
    const Case cases[] = {
        // food, drink roll, fries (FrenchFriesLavel 0 still draws Next(1))
        {"nothing to roll", {}, {}, 50, 3},
        {"ketchup always", {100, 0, 0, 0, 0, 0, 0}, {}, 50, 4},
        {"onion is drawn for too", {0, 0, 10, 0, 0, 0, 0}, {}, 50, 4},
        {"a drink always wanted and offered: one more draw", {}, tea, -1, 4},
        {"a drink never wanted", {}, tea, 100, 3},
        {"a drink wanted but none offered", {}, {}, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeopleLogic p;
        p.LevelOrderItems = Menu(HotDogOnly(), c.sauce, c.drinks, 0, c.pctDrink);
        // A copy taken before the order is drawn. No seed is needed, as the counts hold from
        // whatever state the generator is in.
        const engine::Random before = GeneratePeople::random;
        Dream* d = tw.world.Instantiate(BubbleTemplate(), {0, 0, 0})->GetComponent<Dream>();
        p.DrawOrder(*d);
        EXPECT_EQ(DrawsSince(before), c.draws);
        if (c.sauce.pctKetchup == 100) {
            EXPECT_TRUE(d->SauceMask.pctKetchup);
        }
        if (c.pctDrink == -1 && c.drinks.isTea) {
            EXPECT_EQ(d->DrinkTypeDream, DrinkType::Tea);
        }
        if (c.pctDrink == 100) {
            EXPECT_EQ(d->DrinkTypeDream, DrinkType::None);
        }
    }
}

TEST_F(PeopleTest, HighlightsOnlyForWhatItsOrderStillWants) {
    // Set before Customer(), which copies the menu. Without sauces, drinks or fries the order is
    // one plain hot dog, so the rows below have known answers.
    SetLevel(297, 900, Menu(HotDogOnly()));
    PeopleLogic* a = Customer();
    PeopleLogic* b = Customer();
    Arrive(*a);
    Arrive(*b);
    struct Case {
        DreamType dragged;
        bool entered;
    };
    // The accepted row comes last: the loop then leaves `a` entered and HotDogRoll as the dragged
    // kind, and the checks on `b` start from there.
    const Case cases[] = {
        {DreamType::None, false},
        {DreamType::HotDogButton, false},
        {DreamType::DrinkTea, false},
        {DreamType::FrenchFries, false},
        {DreamType::HotDogRoll, true},
    };
    for (const Case& c : cases) {
        OnTouchEvents::CurrentComponetDreamState = c.dragged;
        a->OnPointerEnter();
        EXPECT_EQ(a->isMouseEnter, c.entered) << static_cast<int>(c.dragged);
        EXPECT_EQ(a->selectedItem->isSelect, c.entered);
        EXPECT_EQ(a->Dream() != nullptr, c.entered);
    }
    b->OnPointerEnter();
    EXPECT_TRUE(b->isMouseEnter);
    EXPECT_FALSE(a->isMouseEnter) << "the customer entered before is let go first";
    EXPECT_FALSE(a->selectedItem->isSelect);
    b->OnPointerExit();
    // The second exit finds nothing left to undo and must change nothing.
    b->OnPointerExit();
    EXPECT_FALSE(b->isMouseEnter);
}

TEST_F(PeopleTest, APaidCustomerLeavesItsMoneyAndKeepsItsPlaceUntilCollected) {
    auto money = engine::MakeTemplate("Money", [](engine::GameObject& root) { root.AddComponent<MoneyGenerator>(); });
    PeopleLogic* p = Customer(0, money);
    Arrive(*p);
    GeneratePeople::customersAtOnce = 1;
    ASSERT_TRUE(p->CurrentDream);
    ASSERT_TRUE(p->CurrentDream->ShowFood) << static_cast<int>(p->CurrentDream->HotDogTypeDream);
    int raised = 0;
    p->OnMoneyBack.Add([&] { ++raised; });
    ServeAll(*p);
    EXPECT_EQ(p->currentState, StatePeople::MoneyBack);
    tw.Frame();
    EXPECT_EQ(raised, 1);
    engine::GameObject* left = tw.world.FindByName("Money");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->position(), (engine::Vec3{0, 0, -25}));
    auto* generator = left->GetComponent<MoneyGenerator>();
    // The money holds the customer's stop point, so the place can stay taken after the customer
    // itself is gone, as the end of the test checks.
    EXPECT_EQ(generator->pointStopInfo.get(), p->pointStopInfo.get());
    EXPECT_EQ(generator->TextInfo, "+" + std::to_string(generator->money) + "$");
    engine::Ref<PeopleLogic> gone = p;
    tw.Frames(60 * 12);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(Played("away"));
    EXPECT_EQ(GeneratePeople::customersAtOnce, 1) << "released when the money is collected";
    EXPECT_TRUE(generator->pointStopInfo->isLoced);
}

TEST_F(PeopleTest, SaleSoundsForFoodAndFriesAndForTeaAmongTheDrinks) {
    struct Case {
        DrinkType drink;
        bool coffeeSound;
    };
    for (const Case& c : {Case{DrinkType::Tea, true}, Case{DrinkType::CocaColla, false}, Case{DrinkType::Candy, false}}) {
        // Played() searches everything recorded, so the sounds of the row before have to go first.
        mixer.played.clear();
        PeopleLogic* p = Customer();
        Arrive(*p);
        Dream* d = p->CurrentDream.get();
        // Both are added to the drawn hot dog, which stays unserved, so neither removal below
        // completes the order.
        d->AddDrink(c.drink);
        d->AddFrenchFries(1);
        EXPECT_TRUE(d->RemuveDrink(c.drink));
        EXPECT_EQ(Played("coffee"), c.coffeeSound);
        EXPECT_FALSE(Played("sale"));
        EXPECT_TRUE(d->RemuveFrenchFries(FrenchFriesType::FrenchFries1));
        EXPECT_TRUE(Played("sale"));
    }
}

TEST_F(PeopleTest, BlinkingSwapsToTheBlinkFaceOfTheCurrentStage) {
    PeopleLogic* p = Customer();
    Arrive(*p);
    p->currentFaceState = 2;
    // The sign of BlickDelta picks the face on the next frame: below 0 the blink face, above 0 the
    // plain one.
    p->BlickDelta = -1;
    tw.Frame();
    EXPECT_EQ(FaceName(*p), "blink2");
    p->BlickDelta = 1;
    tw.Frame();
    EXPECT_EQ(FaceName(*p), "face2");
}

TEST_F(PeopleTest, AHighlightTintSurvivesAFaceChangeWithoutTintingOtherCustomers) {
    PeopleLogic* a = Customer();
    PeopleLogic* b = Customer();
    Arrive(*a);
    Arrive(*b);
    a->selectedItem->Select();
    a->ChangeFaceState(true);
    EXPECT_EQ(a->FaceRenderer()->sharedMaterial()->color, a->selectedItem->selectColor);
    // `b` changes face while `a` is tinted; it would come out coloured if the tint were written to
    // something they share.
    b->ChangeFaceState(true);
    EXPECT_EQ(b->FaceRenderer()->sharedMaterial()->color, engine::Color::White());
    a->selectedItem->DeSelect();
    EXPECT_EQ(a->FaceRenderer()->sharedMaterial()->color, engine::Color::White());
}

}  // namespace

namespace {

TEST_F(PeopleTest, ACustomerWhoGivesUpDuringAServeDragTakesNothingAndLeavesNoDanglingReference) {
    PeopleLogic* p = Customer();
    Arrive(*p);
    OnTouchEvents::CurrentComponetDreamState = DreamType::HotDogRoll;
    p->OnPointerEnter();
    ASSERT_NE(p->Dream(), nullptr);
    // Jumps to the last moment of the last stage with the drag still over the customer, so the
    // next frame ends its patience.
    p->currentFaceState = 3;
    p->currentState = StatePeople::Shake;
    p->currTime = p->timeNext;
    tw.Frame();  // patience over
    EXPECT_EQ(p->Dream(), nullptr) << "nothing can be handed to a customer leaving the counter";
    tw.Frame();  // the bubble goes
    EXPECT_FALSE(p->isMouseEnter);
    EXPECT_FALSE(p->selectedItem->isSelect);
    engine::Ref<PeopleLogic> gone = p;
    tw.Frames(60 * 12);
    ASSERT_FALSE(gone);
    // OnTouchEvents keeps the entered customer in static state that outlives it; a leftover here
    // would be used when the next customer is entered.
    EXPECT_EQ(OnTouchEvents::PeopleMouseExit(), nullptr);
    OnTouchEvents::SetPeopleMouseExit(nullptr);  // a later customer entering finds nobody to let go
}

}  // namespace
