// The order bubble: which icon it shows, what it accepts and what each served
// item and the whole order pay.
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "kitchen/container.h"

namespace {

// Describes a finished item for Item() to build. For the cooked parts -1 means absent and any
// other number is the state of a part that is there, so .meat = 0 still sets isMeat, with state 0.
// Sauces and salad have no state, only present or not.
struct Made {
    int sausage = -1, meat = -1, fish = -1, steak = -1, mushroom = -1, onion = -1, egg = -1;
    bool ketchup = false, mustard = false, salad = false, sauce1 = false, sauce2 = false;
};

// Supplies a customer and a bubble that point at each other's test: orders go in through the Add
// methods, serves through the Remuve methods, and the effects are read from the bubble's flags and
// price and from the customer's state and face. Tests needing several independent orders
// instantiate more bubbles and may reuse this customer.
class DreamTest : public CustomerTest {
protected:
    Dream* bubble = nullptr;
    PeopleLogic* people = nullptr;

    DreamTest() {
        // A customer without a bubble of its own, standing at the counter.
        engine::GameObject* c = tw.world.CreateObject("Customer");
        people = c->AddComponent<PeopleLogic>();
        people->targetting = StopPoint(120)->ref();
        tw.Frame();
        // Set after the frame, so nothing that runs during it can replace the state the tests
        // start from.
        people->currentState = StatePeople::White;
        bubble = tw.world.Instantiate(BubbleTemplate(), {0, 0, 0})->GetComponent<Dream>();
        bubble->currentPeople = people;
    }

    Container* Item(const Made& m) {
        auto* c = tw.world.CreateObject("Item")->AddComponent<Container>();
        // Writes the flag and the state together, so an absent part always carries -1 and the two
        // cannot disagree.
        auto set = [](bool& has, int& colour, int state) {
            has = state != -1;
            colour = state;
        };
        set(c->isSausage, c->currentColorSausage, m.sausage);
        set(c->isMeat, c->currentColorMeat, m.meat);
        set(c->isFish, c->currentColorFish, m.fish);
        set(c->isSteak, c->currentColorSteak, m.steak);
        set(c->isMushroom, c->currentColorMushroom, m.mushroom);
        set(c->isOnion, c->currentColorOnion, m.onion);
        set(c->isEgg, c->currentColorEgg, m.egg);
        c->isKetchup = m.ketchup;
        c->isGorchica = m.mustard;
        c->isSalad = m.salad;
        c->isSauce1 = m.sauce1;
        c->isSauce2 = m.sauce2;
        return c;
    }

    engine::GameObject* IconAt(const char* anchor) const {
        engine::GameObject* a = bubble->gameObject().FindChild(anchor);
        // A served icon can still be listed under its anchor while it is being destroyed. Skipping
        // it lets a test look straight after a serve, with no frame in between, and get the live
        // icon or null. The anchor itself must exist, since it is used without a check.
        for (engine::GameObject* c : a->children())
            if (!c->isDestroying()) return c;
        return nullptr;
    }
};

// Builds an order's extras from a list. Each named part is set to 1, so repeating one changes
// nothing, and values that are not extras are ignored.
SauceMask Wants(std::initializer_list<StatesContainer> parts) {
    SauceMask m;
    for (StatesContainer p : parts) {
        switch (p) {
            case StatesContainer::Ketchup: m.pctKetchup = 1; break;
            case StatesContainer::Gorchica: m.pctGorchica = 1; break;
            case StatesContainer::Onion: m.pctOnion = 1; break;
            case StatesContainer::Salad: m.pctSalad = 1; break;
            case StatesContainer::Sauce1: m.pctSauce1 = 1; break;
            case StatesContainer::Sauce2: m.pctSauce2 = 1; break;
            case StatesContainer::Egg: m.pctEgg = 1; break;
            default: break;
        }
    }
    return m;
}

TEST(DreamIcons, TheTwelveCombinationsOfTheHotDogAndBurgerTable) {
    using S = StatesContainer;
    struct Case {
        // The array behind each braced list lives as long as the cases table, which is why the
        // loop can still read it.
        std::initializer_list<StatesContainer> wants;
        int icon;
    };
    // Without salad the number is 1, plus 1 for ketchup, 2 for onion and 4 for gorchica: all three
    // give 1 + 1 + 2 + 4 = 8. With salad it starts at 9, plus 1 for ketchup and 2 for gorchica.
    // Onion with salad has no picture and yields 0.
    const Case cases[] = {
        {{}, 1},
        {{S::Ketchup}, 2},
        {{S::Onion}, 3},
        {{S::Ketchup, S::Onion}, 4},
        {{S::Gorchica}, 5},
        {{S::Ketchup, S::Gorchica}, 6},
        {{S::Gorchica, S::Onion}, 7},
        {{S::Ketchup, S::Gorchica, S::Onion}, 8},
        {{S::Salad}, 9},
        {{S::Ketchup, S::Salad}, 10},
        {{S::Gorchica, S::Salad}, 11},
        {{S::Ketchup, S::Gorchica, S::Salad}, 12},
        {{S::Onion, S::Salad}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Dream::IconNumber(Wants(c.wants)), c.icon);
}

TEST_F(DreamTest, EachFoodShowsItsIconAndADishWithExtrasShowsNone) {
    using S = StatesContainer;
    struct Case {
        HotDogType food;
        std::initializer_list<StatesContainer> wants;
        const char* icon;  // none: no icon, the food is still shown as ordered
    };
    const Case cases[] = {
        {HotDogType::Hot_dog, {S::Ketchup}, "roll2"},
        {HotDogType::Hamburger, {S::Gorchica, S::Salad}, "button11"},
        {HotDogType::DisheFish, {}, "fish1"},
        {HotDogType::DisheRice, {S::Salad}, "fish2"},
        {HotDogType::DisheSteak, {S::Salad}, "steak2"},
        {HotDogType::DisheMushroom, {}, "mushroom1"},
        {HotDogType::DisheFish, {S::Egg}, nullptr},
        {HotDogType::DisheMushroom, {S::Onion}, nullptr},
        {HotDogType::Hot_dog, {S::Onion, S::Salad}, nullptr},
    };
    for (const Case& c : cases) {
        // A new bubble for each row keeps an earlier icon from being counted under the anchor.
        Dream* d = tw.world.Instantiate(BubbleTemplate(), {0, 0, 0})->GetComponent<Dream>();
        d->AddFood(c.food, Wants(c.wants));
        engine::GameObject* anchor = d->gameObject().FindChild("HotDogPoint");
        // Holds for the rows without an icon too: a missing picture must not make the food count
        // as not ordered.
        EXPECT_TRUE(d->ShowFood);
        if (c.icon) {
            // Has to be an ASSERT, because the next line indexes the first child.
            ASSERT_EQ(anchor->children().size(), 1u) << c.icon;
            EXPECT_EQ(anchor->children()[0]->name, c.icon);
        } else {
            EXPECT_TRUE(anchor->children().empty());
        }
    }
}

TEST_F(DreamTest, APartWithoutItsAnchorIsNeitherShownNorHeldUp) {
    engine::World& w = tw.world;
    // This template has the Dream component but no child objects, so none of the three anchors can
    // be found.
    auto tpl = engine::MakeTemplate("Bare", [](engine::GameObject& root) { root.AddComponent<Dream>(); });
    Dream* d = w.Instantiate(tpl, {0, 0, 0})->GetComponent<Dream>();
    d->AddFood(HotDogType::Hot_dog, {});
    d->AddDrink(DrinkType::Tea);
    d->AddFrenchFries(2);
    EXPECT_FALSE(d->ShowFood);
    EXPECT_FALSE(d->ShowDrink);
    EXPECT_FALSE(d->ShowFrenchFries);
    // The portion count is stored even though the fries are not shown.
    EXPECT_EQ(d->freeCount, 2);
    EXPECT_FALSE(d->RemuveDrink(DrinkType::Tea));
}

// What a whole order pays: the served items, the tip on a perfect order, the
// patience penalty and the floor of 1 for a negative total.
TEST_F(DreamTest, PaymentCases) {
    using S = StatesContainer;
    struct Case {
        const char* what;
        HotDogType food;
        std::initializer_list<StatesContainer> wants;
        Made made;
        DrinkType drink;
        int fries;
        // A fraction added only to a perfect order. In the last row exact arithmetic gives 90 *
        // 1.3 = 117, but in float 1 + 0.3 rounds to about 1.29999995, the product lands just under
        // 117 and cutting off the fraction leaves 116. Moving the sum to double or rounding it
        // would change the payment.
        float tip;
        int face;  // at payment
        int pays;
        bool perfect;
    };
    // Rows are best read in groups. The fish rows have no tip and face 0, so they show the egg's
    // share: 22 without it, 26 with it at state 1 (4 more) and 30 at state 3 (8 more). The second
    // row is the total of 3 from the fifth plus 7 for the drink, which makes 10; its tip of 0.2
    // adds nothing because the order is not perfect.
    const Case cases[] = {
        {"perfect hot dog with ketchup and a lemonade, face 2", HotDogType::Hot_dog, {S::Ketchup},
         {.sausage = 3, .ketchup = true}, DrinkType::Tea, 0, 0.2f, 2, 25, true},
        {"the same with the sausage at state 1, face 0", HotDogType::Hot_dog, {S::Ketchup},
         {.sausage = 1, .ketchup = true}, DrinkType::Tea, 0, 0.2f, 0, 10, false},
        {"hamburger without its patty: 20 - 39, pays 1", HotDogType::Hamburger, {}, {.meat = 0}, DrinkType::None, 0,
         0.2f, 0, 1, false},
        {"a really raw patty: 20 - 26 = -6, pays 1", HotDogType::Hamburger, {}, {.meat = 1}, DrinkType::None, 0,
         0.2f, 0, 1, false},
        {"a total of 3 at face 2 pays 0", HotDogType::Hot_dog, {S::Ketchup}, {.sausage = 1, .ketchup = true},
         DrinkType::None, 0, 0, 2, 0, false},
        {"ketchup nobody asked for earns nothing and spoils nothing", HotDogType::Hot_dog, {},
         {.sausage = 3, .ketchup = true}, DrinkType::None, 0, 0, 0, 15, true},
        {"missing mustard spoils the order", HotDogType::Hot_dog, {S::Gorchica}, {.sausage = 3}, DrinkType::None, 0,
         0.2f, 0, 15, false},
        {"egg at state 3 keeps a fish dish perfect", HotDogType::DisheFish, {S::Egg}, {.fish = 3, .egg = 3},
         DrinkType::None, 0, 0, 0, 30, true},
        {"egg at state 1 pays 4", HotDogType::DisheFish, {S::Egg}, {.fish = 3, .egg = 1}, DrinkType::None, 0, 0,
         0, 26, false},
        {"a missing egg pays nothing and spoils the dish", HotDogType::DisheFish, {S::Egg}, {.fish = 3},
         DrinkType::None, 0, 0, 0, 22, false},
        {"salad with a steak at its best", HotDogType::DisheSteak, {S::Salad}, {.steak = 3, .salad = true},
         DrinkType::None, 0, 0, 0, 31, true},
        {"sauces on a mushroom dish", HotDogType::DisheMushroom, {S::Sauce1, S::Sauce2},
         {.mushroom = 3, .sauce1 = true, .sauce2 = true}, DrinkType::Candy, 0, 0, 1, 58, true},
        {"grilled onion on a burger at state 2", HotDogType::Hamburger, {S::Onion}, {.meat = 3, .onion = 2},
         DrinkType::None, 0, 0.2f, 0, 23, false},
        {"single precision: 90 at a tip of 0.3 pays 116, not 117", HotDogType::DisheSteak, {S::Sauce1, S::Salad},
         {.steak = 3, .salad = true, .sauce1 = true}, DrinkType::Candy, 3, 0.3f, 0, 116, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dream* d = tw.world.Instantiate(BubbleTemplate(), {0, 0, 0})->GetComponent<Dream>();
        d->currentPeople = people;
        // The customer is shared by all rows and the previous one left it in MoneyBack, so the
        // state must be put back before a new order.
        people->currentState = StatePeople::White;
        people->tipAmount = c.tip;
        d->AddFood(c.food, Wants(c.wants));
        if (c.drink != DrinkType::None) d->AddDrink(c.drink);
        if (c.fries > 0) d->AddFrenchFries(c.fries);
        Container* item = Item(c.made);
        ASSERT_TRUE(d->RemuveFood(c.food, 1, item));
        if (c.drink != DrinkType::None) {
            EXPECT_TRUE(d->RemuveDrink(c.drink));
        }
        // One call serves one portion, so the order is complete only after as many calls as were
        // ordered.
        for (int i = 0; i < c.fries; ++i) EXPECT_TRUE(d->RemuveFrenchFries(FrenchFriesType::FrenchFries1));
        EXPECT_EQ(people->currentState, StatePeople::MoneyBack) << "nothing left to serve";
        // Converts the table's face to the satisfaction value: 3 gives 2, 2 gives 1, and 0 or 1
        // give 0. It is set after the last serve, so nothing the serves do to it can affect the
        // payment.
        people->satisfactionState = c.face == 3 ? 2 : (c.face == 2 ? 1 : 0);
        EXPECT_EQ(d->perfectOrder, c.perfect);
        EXPECT_EQ(d->AttachCash(), c.pays);
    }
}

TEST_F(DreamTest, FriesCountDownOnePortionAtATime) {
    // Never served in this test, which keeps the order open and the customer in White after the
    // fries run out.
    bubble->AddFood(HotDogType::Hot_dog, {});
    bubble->AddFrenchFries(3);
    auto material = [&]() -> std::string {
        engine::GameObject* icon = IconAt("FrenchFriesPoint");
        return icon ? icon->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name : "gone";
    };
    EXPECT_EQ(material(), "free3");
    // Starting at 2 with three portions, the face goes 2, 1, 0 and then stays at 0, so the drops
    // add up to 2 and not 3.
    people->currentFaceState = 2;
    int happier = 0;
    for (const char* next : {"free2", "free1", "gone"}) {
        const int face = people->currentFaceState;
        ASSERT_TRUE(bubble->RemuveFrenchFries(FrenchFriesType::FrenchFries1));
        tw.Frame();
        EXPECT_EQ(material(), next);
        happier += face - people->currentFaceState;
    }
    EXPECT_EQ(bubble->orderPrice, 30);
    EXPECT_EQ(happier, 2) << "each portion makes the customer a stage happier, down to face 0";
    EXPECT_FALSE(bubble->ShowFrenchFries);
    EXPECT_FALSE(bubble->RemuveFrenchFries(FrenchFriesType::FrenchFries1)) << "nothing more to serve";
    EXPECT_EQ(people->currentState, StatePeople::White) << "the hot dog is still wanted";
}

TEST_F(DreamTest, ServesThatDoNotMatchAreRefusedWithoutAnyChange) {
    bubble->AddFood(HotDogType::Hot_dog, Wants({StatesContainer::Ketchup}));
    bubble->AddDrink(DrinkType::Tea);
    // A correct item for this order, so the burger case below can be refused only for its food
    // type.
    Container* hotDog = Item({.sausage = 3, .ketchup = true});
    struct Case {
        const char* what;
        bool accepted;
    };
    // The serves happen here, from top to bottom, while the table is being filled. The loop
    // afterwards only checks the stored results, so the price and flags below reflect all four
    // attempts.
    const Case cases[] = {
        {"a burger", bubble->RemuveFood(HotDogType::Hamburger, 1, hotDog)},
        {"a roll without its sausage", bubble->RemuveFood(HotDogType::Hot_dog, 0, Item({}))},
        {"a cola", bubble->RemuveDrink(DrinkType::CocaColla)},
        {"fries nobody ordered", bubble->RemuveFrenchFries(FrenchFriesType::FrenchFries1)},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.accepted) << c.what;
    EXPECT_EQ(bubble->orderPrice, 0);
    EXPECT_TRUE(bubble->ShowFood);
    EXPECT_TRUE(bubble->ShowDrink);

    EXPECT_TRUE(bubble->RemuveDrink(DrinkType::Tea));
    EXPECT_FALSE(bubble->RemuveDrink(DrinkType::Tea)) << "the drink was served already";
    EXPECT_EQ(bubble->orderPrice, 7);
    // Checked without running a frame, so this relies on IconAt passing over an icon that is being
    // destroyed.
    EXPECT_EQ(IconAt("DrinkPoint"), nullptr);
}

}  // namespace
