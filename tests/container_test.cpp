/*
 * Checks how a food item takes on ingredients: what gets recorded, what becomes visible, how the
 * parts restack, and how hovering decides whether a dropped ingredient is accepted. The fixture
 * builds an item from named children that start out of sight behind it, and runs one frame so its
 * components are started before a test touches them. Tests then either add an ingredient directly
 * with NewState, or go through the pointer, where the dragged kind is set first, a frame routes
 * the hover, and only then can ChangeState succeed. Hover state is static and shared by all items,
 * so it is reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/render.h"
#include "kitchen/container.h"
#include "kitchen/on_pause.h"
#include "kitchen/selected_item.h"
#include "platform/null/null_platform.h"
#include "test_world.h"

using engine::GameObject;
using engine::Vec3;
using S = StatesContainer;

namespace {

// The two colours differ clearly, so comparing an item's base colour with either one tells whether
// the highlight is on.
const engine::Color kBaseColour{0.8f, 0.6f, 0.4f, 1};
const engine::Color kHighlight{1, 1, 0, 1};

class ContainerTest : public ::testing::Test {
protected:
    TestWorld t;
    engine::NullMixer mixer;

    // The mixer must be current before a sauce is added, so its sound is noted in the list the
    // tests read. OnTouchEvents is static and would otherwise carry the dragged kind and the
    // hovered item from one test into the next.
    void SetUp() override {
        engine::Mixer::SetCurrent(&mixer);
        OnTouchEvents::Reset();
    }
    void TearDown() override {
        OnTouchEvents::Reset();
        // Clears the global pointer while the mixer still exists; the mixer is a member and is
        // destroyed with the fixture, which would leave the pointer dangling.
        engine::Mixer::SetCurrent(nullptr);
    }

    // A food item at world z 5 with a highlighted base part and the named
    // children, each kept 50 units behind the item with a material of its own.
    Container* Item(const std::vector<std::string>& children, Vec3 at = {0, 0, 5}) {
        GameObject* root = t.Box("item", at, {100, 60});
        GameObject* base = t.world.CreateObject("Bottom", root);
        // This child carries the highlight: BaseColour reads its material, which starts as
        // kBaseColour and turns to kHighlight while the item accepts the dragged ingredient.
        base->tag = "Selected";
        base->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("bottom", nullptr, kBaseColour));
        for (const std::string& name : children) {
            GameObject* c = t.world.CreateObject(name, root);
            // The offset of 50 is added to the item's own z of 5, so a hidden part starts at world
            // z 55. The top bun starts at y 10 and every other part at 0, which is what the burger
            // table counts from.
            c->localPosition = {0, name == "TopBread" ? 10.0f : 0.0f, 50};
            c->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial(name, nullptr));
        }
        auto* sel = root->AddComponent<SelectedItem>();
        // The highlight colour and the sauce clip are set before the frame below starts the
        // components, so they are in place at the start.
        sel->selectColor = kHighlight;
        auto* container = root->AddComponent<Container>();
        container->SpeciiClip = engine::MakeClip("sauce", "sounds/sauce.wav");
        t.Frame();  // start
        return container;
    }

    static GameObject* Child(Container* c, const char* name) { return c->gameObject().FindChild(name); }
    // Reads the material currently on the renderer at each call, so it also works if highlighting
    // swaps the material instead of recolouring it.
    static engine::Color BaseColour(Container* c) {
        return Child(c, "Bottom")->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
    }
};

engine::MaterialRef Grilled(engine::Color c) { return engine::MakeMaterial("grilled", nullptr, c); }

}  // namespace

TEST_F(ContainerTest, ASausageIsAddedOnceAndTheRollOpensOnce) {
    Container* roll = Item({"TopRoll", "Sausage"});
    int raised = 0;
    roll->OnAddSausage.Add([&] { ++raised; });
    // The lid's place is noted before the sausage goes in. Opening shifts it by -6.2 in x and 6.0
    // in y; if the refused second sausage opened it again, the shift would be -12.4 and 12.
    const Vec3 lid = Child(roll, "TopRoll")->position();
    const engine::Color brown{0.5f, 0.3f, 0.2f, 1};

    EXPECT_TRUE(roll->NewState(S::Sausage, Grilled(brown), 3));
    // The second sausage brings another colour and the index 5, so the checks below, which expect
    // brown and 3, also show that a refused ingredient overwrites nothing.
    EXPECT_FALSE(roll->NewState(S::Sausage, Grilled({1, 1, 1, 1}), 5));

    const Vec3 moved = Child(roll, "TopRoll")->position();
    EXPECT_NEAR(moved.x, lid.x - 6.2f, 1e-4f);
    EXPECT_NEAR(moved.y, lid.y + 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(moved.z, lid.z);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(roll->GatStateSausage(), 3);
    GameObject* sausage = Child(roll, "Sausage");
    EXPECT_FLOAT_EQ(sausage->position().z, -5.5f);  // 55 behind becomes 5.5 in front
    EXPECT_EQ(sausage->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color, brown);
}

TEST_F(ContainerTest, TheDropIsTakenOnlyWhileThePointerHasEnteredTheItem) {
    Container* roll = Item({"TopRoll", "Sausage"});
    const Vec3 lid = Child(roll, "TopRoll")->position();

    // ChangeState is the pointer's way in and refuses while the item is not hovered, whereas
    // NewState, used in the other tests, has no such condition. A refusal must leave both the
    // record and the lid as they were.
    EXPECT_FALSE(roll->ChangeState(S::Sausage, Grilled({1, 1, 1, 1}), 3));
    EXPECT_FALSE(roll->isSausage);
    EXPECT_EQ(Child(roll, "TopRoll")->position(), lid);

    // The dragged kind has to be set before the pointer arrives, because entering the item is the
    // moment at which it decides whether to light up.
    OnTouchEvents::CurrentComponetState = S::Sausage;
    t.Move(0, 0);
    t.Frame();
    EXPECT_TRUE(roll->MouseEnter);
    // The registry holds a pointer to the exit interface, so the item is converted to that base
    // type before the two addresses are compared.
    EXPECT_EQ(OnTouchEvents::BufferMouseExit(), static_cast<IBaseMouseExit*>(roll));
    EXPECT_EQ(BaseColour(roll), kHighlight);

    EXPECT_TRUE(roll->ChangeState(S::Sausage, Grilled({1, 1, 1, 1}), 3));
    EXPECT_TRUE(roll->isSausage);
    EXPECT_EQ(BaseColour(roll), kBaseColour);  // the highlight goes when the ingredient lands
    EXPECT_FALSE(roll->ChangeState(S::Sausage, Grilled({1, 1, 1, 1}), 3));
}

TEST_F(ContainerTest, HoverLightsUpOnlyForAMissingIngredient) {
    struct Case {
        const char* name;
        S dragged;
        bool accepts;
    };
    for (Case c : {Case{"nothing dragged", S::None, false}, Case{"sausage already there", S::Sausage, false},
                   Case{"ketchup still missing", S::Ketchup, true}}) {
        Container* roll = Item({"Sausage", "Ketchup"});
        // Every case starts with the sausage already in the item, which is why dragging another
        // one is refused while ketchup is still welcome.
        roll->NewState(S::Sausage, Grilled({1, 1, 1, 1}), 3);
        OnTouchEvents::Reset();
        OnTouchEvents::CurrentComponetState = c.dragged;
        t.Move(0, 0);
        t.Frame();
        EXPECT_EQ(roll->MouseEnter, c.accepts) << c.name;
        // Comparing two truth values checks both directions: the highlight must be on when the
        // ingredient is accepted and off when it is not.
        EXPECT_EQ(BaseColour(roll) == kHighlight, c.accepts) << c.name;
        EXPECT_EQ(OnTouchEvents::BufferMouseExit() != nullptr, c.accepts) << c.name;

        // Leaving (twice: routing and registry) clears it.
        t.Move(500, 300);
        t.Frame();
        // The exit is called again directly, after the frame has already routed one. A second exit
        // must change nothing, since an item can be told to let go from both sides.
        roll->OnPointerExit();
        EXPECT_FALSE(roll->MouseEnter) << c.name;
        EXPECT_EQ(BaseColour(roll), kBaseColour) << c.name;
        // The next pass builds its item on the same spot, so this one has to be gone first or the
        // two would compete for the pointer.
        t.world.Destroy(&roll->gameObject());
        t.Frame();
    }
}

TEST_F(ContainerTest, EnteringAnotherItemForcesThePreviousOneOut) {
    Container* a = Item({"Sausage"}, {0, 0, 5});
    // The items are 100 wide and stand 300 apart, so the pointer at the origin can only be over
    // the first.
    Container* b = Item({"Sausage"}, {300, 0, 5});
    OnTouchEvents::CurrentComponetState = S::Sausage;
    t.Move(0, 0);
    t.Frame();
    ASSERT_TRUE(a->MouseEnter);
    b->OnPointerEnter();  // the registry, not the routing, must push `a` out
    EXPECT_FALSE(a->MouseEnter);
    EXPECT_EQ(BaseColour(a), kBaseColour);
    EXPECT_TRUE(b->MouseEnter);
}

// Adds every listed combination in every possible order and expects the same heights each time.
// With all three parts that makes six orders, and each must end with the lid at 16, the ketchup
// layer at 4 and the mustard layer at 9.
TEST_F(ContainerTest, TheBurgerStackDependsOnlyOnTheFinalCombination) {
    struct Expected {
        std::vector<S> parts;
        float topBread, ketchupLayer, mustardLayer;
    };
    // The fixture's top bun starts at y 10 and both sauce layers at y 0.
    const std::vector<Expected> table = {
        {{S::Ketchup}, 10, -9, 0},
        {{S::Gorchica}, 10, 0, -8},
        {{S::Ketchup, S::Gorchica}, 7, -6, -1},
        {{S::Meat}, 12, 0, 0},
        {{S::Meat, S::Ketchup}, 14, 4, 0},
        {{S::Meat, S::Gorchica}, 15, 0, 6},
        {{S::Meat, S::Ketchup, S::Gorchica}, 16, 4, 9},
    };
    for (const Expected& e : table) {
        std::vector<S> order = e.parts;
        // next_permutation steps upwards and stops after the last ordering, so it only visits all
        // of them when it starts from the sorted one.
        std::sort(order.begin(), order.end());
        // The body runs before the first permutation is asked for, so a combination of a single
        // part is still tested once.
        do {
            Container* bun = Item({"TopBread", "Meat", "KetchupButton", "GorchicaButton", "Ketchup", "Gorchica"});
            const float lidZ = Child(bun, "TopBread")->position().z;
            std::string label;
            for (S s : order) {
                // The label grows with each part, so a failure names the order of ingredients that
                // led to it.
                label += std::to_string(static_cast<int>(s)) + " ";
                EXPECT_TRUE(bun->NewState(s, Grilled({1, 1, 1, 1}), 3)) << label;
            }
            EXPECT_FLOAT_EQ(Child(bun, "TopBread")->localPosition.y, e.topBread) << label;
            EXPECT_FLOAT_EQ(Child(bun, "KetchupButton")->localPosition.y, e.ketchupLayer) << label;
            EXPECT_FLOAT_EQ(Child(bun, "GorchicaButton")->localPosition.y, e.mustardLayer) << label;
            // Restacking never moves a part in depth: the lid stays where it was and
            // a sauce layer stays where it was brought into view (55 behind -> 5.5 in front).
            EXPECT_FLOAT_EQ(Child(bun, "TopBread")->position().z, lidZ) << label;
            for (const char* layer : {"KetchupButton", "GorchicaButton"}) {
                // Picks the ingredient that belongs to the layer by its first letter, then looks
                // whether this combination contains it. A layer that was not added must still be
                // at its hidden depth of 55.
                const bool added = std::find(order.begin(), order.end(),
                                             layer[0] == 'K' ? S::Ketchup : S::Gorchica) != order.end();
                EXPECT_FLOAT_EQ(Child(bun, layer)->position().z, added ? -5.5f : 55.0f) << label << layer;
            }
            t.world.Destroy(&bun->gameObject());
            t.Frame();
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST_F(ContainerTest, SaucesPlayTheSauceSoundAndShowTheirStrips) {
    Container* roll = Item({"Ketchup", "Gorchica"});
    roll->NewState(S::Ketchup, nullptr, 1);
    // Sauces are added without a material, so this path must not depend on one being passed.
    roll->NewState(S::Gorchica, nullptr, 1);
    EXPECT_EQ(mixer.played, (std::vector<std::string>{"sauce", "sauce"}));
    EXPECT_FLOAT_EQ(Child(roll, "Ketchup")->position().z, -5.5f);
    EXPECT_FLOAT_EQ(Child(roll, "Gorchica")->position().z, -5.5f);
    EXPECT_EQ(roll->GatStateKetchup(), 1);
    EXPECT_EQ(roll->GatStateGorchica(), 1);
    // The two plain sauces keep -1, the reading for an ingredient that was never added, so ketchup
    // and mustard must not spill into their records.
    EXPECT_EQ(roll->GatStateSauce1(), -1);
    EXPECT_EQ(roll->GatStateSauce2(), -1);
}

TEST_F(ContainerTest, AMissingChildDecidesWhatIsRecorded) {
    struct Case {
        S state;
        bool flagged;  // recorded although the item cannot show it
        // A pointer to a member lets one loop read a different field of the item for each row; it
        // is null where the row has no index field to check.
        int Container::*index;
    };
    // Patty, sausage, onion, ketchup and mustard are recorded without a child
    // (index left at 0); everything else needs its child.
    const std::array<Case, 13> cases = {{
        {S::Meat, true, &Container::currentColorMeat},
        {S::Sausage, true, &Container::currentColorSausage},
        {S::Onion, true, &Container::currentColorOnion},
        {S::Ketchup, true, nullptr},
        {S::Gorchica, true, nullptr},
        {S::Fish, false, &Container::currentColorFish},
        {S::Steak, false, &Container::currentColorSteak},
        {S::Egg, false, &Container::currentColorEgg},
        {S::Mushroom, false, &Container::currentColorMushroom},
        {S::Rice, false, &Container::currentColorRice},
        {S::Salad, false, nullptr},
        {S::Sauce1, false, nullptr},
        {S::Sauce2, false, nullptr},
    }};
    // One item without any parts receives all the kinds in turn, so no kind may block or alter a
    // later one.
    Container* empty = Item({});
    for (const Case& c : cases) {
        const int s = static_cast<int>(c.state);
        EXPECT_TRUE(empty->NewState(c.state, Grilled({1, 1, 1, 1}), 3)) << s;
        // ChackState answers whether an ingredient can still be added, so it is the opposite of
        // recorded. NewState returns true in both cases and cannot tell them apart.
        EXPECT_EQ(empty->ChackState(c.state), !c.flagged) << s;
        if (c.index) {
            EXPECT_EQ(empty->*c.index, 0) << s;
        }
    }
    EXPECT_EQ(empty->GatStateMeat(), 0);
    EXPECT_EQ(empty->GatStateSausage(), 0);
    EXPECT_EQ(empty->GatStateOnion(), 0);
    // The stored fish index is 0, just like that of the patty, yet it reads as -1 because the fish
    // itself was not recorded. The accessor therefore has to look at the record and not only at
    // the index.
    EXPECT_EQ(empty->GatStateFish(), -1);
    EXPECT_EQ(empty->GatStateSteak(), -1);
    EXPECT_EQ(empty->GatStateEgg(), -1);
    EXPECT_EQ(empty->GatStateMushroom(), -1);
    EXPECT_EQ(empty->GatStateRice(), -1);
    EXPECT_FALSE(empty->GatStateSalad());
    EXPECT_EQ(empty->GatStateSauce1(), -1);
    EXPECT_EQ(empty->GatStateKetchup(), 1);
}

// Each ingredient lands in its own record and no other's, on an item that has
// every part.
TEST_F(ContainerTest, EveryIngredientIsRecordedUnderItsOwnAccessor) {
    using Read = int (*)(const Container&);
    // Lambdas without captures convert to plain function pointers, so all accessors fit one table.
    // Salad answers yes or no and is mapped to 1 or -1 to match the others.
    const std::vector<std::pair<S, Read>> kinds = {
        {S::Meat, [](const Container& c) { return c.GatStateMeat(); }},
        {S::Sausage, [](const Container& c) { return c.GatStateSausage(); }},
        {S::Onion, [](const Container& c) { return c.GatStateOnion(); }},
        {S::Fish, [](const Container& c) { return c.GatStateFish(); }},
        {S::Mushroom, [](const Container& c) { return c.GatStateMushroom(); }},
        {S::Rice, [](const Container& c) { return c.GatStateRice(); }},
        {S::Steak, [](const Container& c) { return c.GatStateSteak(); }},
        {S::Egg, [](const Container& c) { return c.GatStateEgg(); }},
        {S::Salad, [](const Container& c) { return c.GatStateSalad() ? 1 : -1; }},
        {S::Ketchup, [](const Container& c) { return c.GatStateKetchup(); }},
        {S::Gorchica, [](const Container& c) { return c.GatStateGorchica(); }},
        {S::Sauce1, [](const Container& c) { return c.GatStateSauce1(); }},
        {S::Sauce2, [](const Container& c) { return c.GatStateSauce2(); }},
    };
    // An ingredient added to the game's table without a row here fails at this count, instead of
    // going untested.
    EXPECT_EQ(Container::Ingredients().size(), kinds.size()) << "one row per ingredient";
    std::vector<std::string> parts;
    // The part names come from the game's own table, so the item built below has a child for every
    // ingredient.
    for (const Container::Ingredient& i : Container::Ingredients()) parts.emplace_back(i.part);
    for (const auto& [kind, read] : kinds) {
        const int k = static_cast<int>(kind);
        ASSERT_NE(Container::IngredientOf(kind), nullptr) << k;
        Container* item = Item(parts);
        ASSERT_TRUE(item->NewState(kind, Grilled({1, 1, 1, 1}), 3)) << k;
        EXPECT_FALSE(item->ChackState(kind)) << k;
        for (const auto& [other, readOther] : kinds) {
            // Three outcomes: an ingredient that was not added reads -1, an added one with an
            // index gives back the 3 passed in, and one without an index reads 1. After adding the
            // patty, for example, the patty reads 3 and ketchup -1.
            const int expected = other != kind ? -1 : Container::IngredientOf(kind)->index ? 3 : 1;
            EXPECT_EQ(readOther(*item), expected) << "added " << k << ", read " << static_cast<int>(other);
        }
    }
    EXPECT_EQ(Container::IngredientOf(S::None), nullptr);
}

TEST_F(ContainerTest, PlatedPartsTakeTheGrilledLookAndOnionOnlyItsColour) {
    Container* plate = Item({"Fish", "Onion", "Salad"});
    const engine::Texture fishReady{"kitchen/fish_2.svg", 90, 40};
    const engine::Color fried{0.9f, 0.7f, 0.3f, 1};
    engine::MaterialRef look = engine::MakeMaterial("fish ready", &fishReady, {1, 1, 1, 1});
    engine::MeshRenderer* onion = Child(plate, "Onion")->GetComponent<engine::MeshRenderer>();
    const engine::MaterialRef onionBefore = onion->sharedMaterial();

    EXPECT_TRUE(plate->NewState(S::Fish, look, 3));
    EXPECT_TRUE(plate->NewState(S::Onion, Grilled(fried), 2));
    EXPECT_TRUE(plate->NewState(S::Salad, nullptr, 1));

    const engine::MaterialRef& fishLook = Child(plate, "Fish")->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(fishLook->texture, &fishReady);
    // Changing the dropped material after the fact shows that the plate keeps a copy: the fish
    // must stay white although its source has turned black.
    look->color = {0, 0, 0, 1};  // the dropped ingredient's material goes away with it
    EXPECT_EQ(fishLook->color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(plate->GatStateFish(), 3);
    EXPECT_EQ(onion->sharedMaterial()->texture, onionBefore->texture);
    EXPECT_EQ(onion->sharedMaterial()->color, fried);
    EXPECT_EQ(plate->GatStateOnion(), 2);
    EXPECT_TRUE(plate->GatStateSalad());
    // A second fish is refused, and its index of 5 must not replace the 3 already stored.
    EXPECT_FALSE(plate->NewState(S::Fish, look, 5));
    EXPECT_EQ(plate->GatStateFish(), 3);
}
