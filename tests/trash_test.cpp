// Throwing things away: only over the can, only from a slot, and the charge of
// 1 plus one for each expensive part, shown above the can and booked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_sattings.h"
#include "core/services.h"
#include "kitchen/container.h"
#include "kitchen/find_trash.h"
#include "kitchen/move_component.h"
#include "kitchen/point_info.h"
#include "kitchen/prefabs_tools.h"
#include "kitchen/trash.h"
#include "progress/account_controller.h"
#include "test_world.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// The test camera looks from z -100, so a smaller z is nearer. The slot at z 20 puts an item in
// front of the can at z 30.
constexpr Vec3 kCan{400, -120, 30};
constexpr Vec3 kSlot{0, -218, 20};

struct TrashCan : ::testing::Test {
    TestWorld t;
    ::Trash* can = nullptr;
    PointInfo* slot = nullptr;
    // Each entry is the text object's name, a space and the string it was given, such as
    // "ChargeText -4$".
    std::vector<std::string> texts;
    std::vector<int> labelDeltas;  // what the takings board was told
    engine::TemplateRef chargeText = engine::MakeTemplate("ChargeText", [](GameObject& root) { root.tag = "Charge"; });

    void SetUp() override {
        OnTouchEvents::Reset();
        // The services stand in for the takings board and the text display. They capture this, so
        // TearDown has to drop them before the fixture goes away.
        Services().FindCurrentAccountLabel = [this] {
            return CountingLabel([this](int delta) { labelDeltas.push_back(delta); });
        };
        GameSattings::accountController = std::make_shared<AccountController>();
        // The account starts at 20, the figure from which the expected balances below are counted.
        GameSattings::accountController->AddMony(20);
        Services().SetTrashText = [this](GameObject& text, const std::string& str) {
            texts.push_back(text.name + " " + str);
        };
        GameObject* c = t.Box("Trash", kCan, {100, 120});
        c->tag = "Trash";
        can = c->AddComponent<::Trash>();
        can->textPref = chargeText;
        GameObject* s = t.world.CreateObject("PointRoll");
        s->localPosition = kSlot;
        slot = s->AddComponent<PointInfo>();
    }
    void TearDown() override {
        Services() = {};
        GameSattings::accountController.reset();
        OnTouchEvents::Reset();
    }

    // A food item in the slot holding `parts`; the item's template has every
    // child, so each part really is added.
    GameObject* Item(std::vector<StatesContainer> parts, bool container = true) {
        // The flag is captured by value because the template builds its object later, when the
        // slot is filled.
        slot->componentPref = engine::MakeTemplate("Item", [container](GameObject& root) {
            root.AddComponent<engine::Collider>()->size = {90, 40};
            root.AddComponent<MoveComponent>();
            if (container) {
                // The children are made before the Container is added, so they are already there
                // for it to find.
                for (const char* child : {"Sausage", "Meat", "Onion", "Ketchup", "Gorchica", "Salad", "Fish", "Rice"})
                    root.world().CreateObject(child, &root)->localPosition = {0, 0, 10};
                root.AddComponent<Container>();
            }
            root.AddComponent<FindTrash>();
        });
        // The slot makes the item itself, which marks the slot as busy and makes the item its
        // child. Throwing away depends on that link.
        GameObject* item = slot->AddComponent(&slot->gameObject());
        t.Frame();
        // An item built without a Container simply gets no parts, which is how the fries portion
        // is tested.
        if (auto* c = item->GetComponent<Container>())
            for (StatesContainer p : parts) c->NewState(p, nullptr, 3);
        return item;
    }

    // Press, move and release each get a frame of their own, so the scripts see them one after
    // another. The z of both points is ignored, since a pointer has only screen coordinates.
    void Drag(Vec3 from, Vec3 to) {
        t.Down(from.x, from.y);
        t.Frame();
        t.Move(to.x, to.y);
        t.Frame();
        t.Up(to.x, to.y);
        t.Frame();
    }
    int Money() const { return GameSattings::accountController->Mony(); }
};

}  // namespace

TEST_F(TrashCan, ChargeIsOnePlusTheExpensiveParts) {
    using S = StatesContainer;
    struct Case {
        const char* name;
        std::vector<StatesContainer> parts;
        bool container;
        int charge;
    };
    // Sausage, ketchup and mustard give 1 + 3 = 4, and meat with onion gives 1 + 2 = 3. Fish, rice
    // and salad add nothing. The five charges sum to 10, so the starting 20 covers them.
    const Case cases[] = {
        {"hot dog with ketchup and mustard", {S::Sausage, S::Ketchup, S::Gorchica}, true, 4},
        {"empty roll", {}, true, 1},
        {"fish plate with rice and salad", {S::Fish, S::Rice, S::Salad}, true, 1},
        {"burger with onion", {S::Meat, S::Onion}, true, 3},
        {"a fries portion (no food item)", {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts.clear();
        const int before = Money();
        // Kept as an ObjRef, which turns false once the object is gone. A plain pointer could not
        // be tested after the throw.
        engine::ObjRef item = Item(c.parts, c.container)->ref();
        ASSERT_TRUE(slot->Busy());
        Drag(kSlot, kCan);
        EXPECT_FALSE(item) << "thrown away";
        EXPECT_FALSE(slot->Busy()) << "slot freed";
        EXPECT_EQ(Money(), before - c.charge);
        EXPECT_EQ(texts, (std::vector<std::string>{"ChargeText -" + std::to_string(c.charge) + "$"}));
        // The pointer still rests on the can after the release, yet the can has to let go of its
        // entered state, or the next throw would begin from the old one.
        EXPECT_EQ(OnTouchEvents::BufferMouseExit(), nullptr);
        EXPECT_FALSE(can->IsMouseEnter);
    }
    // The texts appear 2 units above the can, in front of the counter.
    std::vector<GameObject*> shown = t.world.FindObjectsWithTag("Charge");
    // The texts outlive their items, so one from each case is still in the world.
    ASSERT_EQ(shown.size(), std::size(cases));
    EXPECT_EQ(shown[0]->position(), (Vec3{kCan.x, kCan.y + 2, -10}));
    EXPECT_EQ(shown[0]->rotation(), engine::Quat::Identity());
}

TEST_F(TrashCan, NothingIsThrownAwayUnlessOverTheCanAndFromASlot) {
    GameObject* item = Item({StatesContainer::Sausage});
    // The can is 100 wide around x 400, so its left edge is at 350 and the release at 320 falls 30
    // short of it.
    Drag(kSlot, {kCan.x - 80, kCan.y, 0});  // next to the can
    EXPECT_FALSE(item->isDestroying());
    EXPECT_TRUE(slot->Busy());

    // Not in a slot: stays, even over the can.
    GameObject* loose = t.world.CreateObject("holder");
    item->SetParent(loose);
    // Changing the parent takes the item out of the slot, and setting its position puts it back
    // where the drag begins. This drag therefore differs from a valid throw in the parent alone.
    item->SetPosition(kSlot);
    Drag(kSlot, kCan);
    EXPECT_FALSE(item->isDestroying());
    EXPECT_EQ(Money(), 20);
    EXPECT_TRUE(texts.empty());
}

TEST_F(TrashCan, WithoutAChargeTextTheChargeIsStillBookedAndNothingLogged) {
    can->textPref = nullptr;
    Item({StatesContainer::Sausage, StatesContainer::Ketchup});
    // Cleared after the set-up, so the final check covers just what the throw logs.
    engine::Log::Clear();
    Drag(kSlot, kCan);
    // Sausage and ketchup cost 1 + 2 = 3, so 20 becomes 17, and the board's last change is -3.
    EXPECT_EQ(Money(), 17);
    EXPECT_EQ(labelDeltas.back(), -3);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(TrashCan, EnteringTheCanForcesTheEnteredFoodItemOut) {
    GameObject* roll = t.Box("Roll", {0, 100, 20}, {100, 40});
    auto* container = roll->AddComponent<Container>();
    Item({});
    t.Frame();
    // Set by hand, this tells the roll that a sausage is being carried, without a real drag.
    OnTouchEvents::CurrentComponetState = StatesContainer::Sausage;
    t.Move(0, 100);
    t.Frame();
    ASSERT_TRUE(container->MouseEnter);
    t.Move(kCan.x, kCan.y);
    t.Frame();
    EXPECT_FALSE(container->MouseEnter);
    EXPECT_TRUE(can->IsMouseEnter);
    // The cast turns the can into a pointer of the interface type that the buffer holds, so the
    // two can be compared.
    EXPECT_EQ(OnTouchEvents::BufferMouseExit(), static_cast<IBaseMouseExit*>(can));
    // At y 180 the pointer is well above the can's top edge at -60 and clear of the roll, so the
    // can is left without another object being entered.
    t.Move(kCan.x, kCan.y + 300);
    t.Frame();
    EXPECT_FALSE(can->IsMouseEnter);
}

// The scene's trash can, with an ingredient set up by the shared drag helper.
TEST_F(TrashCan, TrashPieceTakesAnIngredientAndShowsTheCharge) {
    GameObject* piece = prefabs_tools::MakeTrash(t.world, {-300, 100, 30}, 0.75f, chargeText);
    EXPECT_EQ(piece->tag, "Trash");
    slot->componentPref = engine::MakeTemplate("Sausage", [](GameObject& root) {
        root.AddComponent<engine::Collider>()->size = {60, 20};
        prefabs_tools::AddIngredientDrag(root, StatesContainer::Sausage, {"Roll"});
    });
    // The first can of the scene is the one ingredients look for.
    can->gameObject().tag = "Untagged";
    engine::ObjRef sausage = slot->AddComponent(&slot->gameObject())->ref();
    t.Frame();
    Drag(kSlot, {-300, 100, 0});
    EXPECT_FALSE(sausage);
    EXPECT_EQ(Money(), 19);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "ChargeText -1$");
    GameObject* shown = t.world.FindWithTag("Charge");
    ASSERT_NE(shown, nullptr);
    // The text follows the can that took the ingredient: its y is 100 + 2 = 102 and its x is -300,
    // not the fixture can's 400.
    EXPECT_EQ(shown->position(), (Vec3{-300, 102, -10}));
}
