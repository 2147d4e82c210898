// A day at the real stand, through the pointer only: a customer comes, a hot
// dog is made and handed over, the money and the like are picked up.
#include <gtest/gtest.h>

#include <cmath>

#include "customers/dream.h"
#include "customers/generate_people.h"
#include "customers/loot.h"
#include "customers/money_generator.h"
#include "customers/people_logic.h"
#include "core/game_sattings.h"
#include "kitchen/container.h"
#include "kitchen/point_info.h"
#include "kitchen/selected_item.h"
#include "levelflow/game_menu.h"
#include "levelflow/watch.h"
#include "presentation/font_my.h"
#include "presentation/pictures.h"
#include "progress/account_controller.h"
#include "scene_driver.h"

namespace {

struct SeededDay {
    explicit SeededDay(std::uint32_t seed) {
        GeneratePeople::ResetStatics();
        GeneratePeople::seedOverride = seed;
    }
    ~SeededDay() {
        GeneratePeople::ResetStatics();
        GeneratePeople::seedOverride.reset();
    }
};

PeopleLogic* WaitingCustomer(engine::World& world) {
    for (engine::GameObject* o : world.FindObjectsWithTag("People"))
        if (auto* p = o->GetComponent<PeopleLogic>(); p && p->currentState == StatePeople::White) return p;
    return nullptr;
}

TEST(CustomersScene, AHotDogOrderFromArrivalToTheLikeOnTheCounter) {
    SeededDay seeded(7);
    SceneDriver game(1);
    engine::World& w = game.world;
    engine::GameObject* rolls = w.FindWithTag("RollsCollection");
    engine::GameObject* sausages = w.FindWithTag("SausagesCollection");
    ASSERT_TRUE(rolls && sausages);

    game.Seconds(3);
    EXPECT_TRUE(w.FindObjectsWithTag("People").empty()) << "the first customer comes one interval in";
    game.Seconds(12);
    PeopleLogic* customer = WaitingCustomer(w);
    ASSERT_NE(customer, nullptr) << "a customer waits at the counter";
    Dream* order = customer->CurrentDream.get();
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->ShowFood);
    EXPECT_EQ(order->HotDogTypeDream, HotDogType::Hot_dog) << "level 1 sells hot dogs only";
    EXPECT_GE(GameSattings::AccountController()->CustumersCount(), 1) << "counted when it reached the counter";

    game.Tap(*rolls);
    engine::GameObject* rollSlot = rolls->FindChild("Point1");
    engine::GameObject* roll = ItemIn(rollSlot);
    ASSERT_NE(roll, nullptr);

    // An empty roll is no hot dog: the customer does not light up and takes nothing.
    const engine::Vec3 at = customer->gameObject().position() + engine::Vec3{0, 100, 0};
    game.Drag(*roll, at);
    EXPECT_TRUE(order->ShowFood);
    EXPECT_EQ(ItemIn(rollSlot), roll) << "back in its slot";
    EXPECT_EQ(roll->position().x, rollSlot->position().x);

    game.Tap(*sausages);
    engine::GameObject* sausage = ItemIn(sausages->FindChild("Point1"));
    ASSERT_NE(sausage, nullptr);
    game.Seconds(8);
    game.Drag(*sausage, *roll);
    ASSERT_EQ(roll->GetComponent<Container>()->GatStateSausage(), 3);

    const int atOnce = GeneratePeople::customersAtOnce;
    const float tip = customer->tipAmount;
    ASSERT_EQ(customer->currentFaceState, 1) << "a few seconds into its second face";
    engine::ObjRef rollRef = roll->ref();
    // Held over the customer it lights up; let go, the hot dog is taken.
    const engine::Vec2 a = game.ScreenOf(*roll), b = game.ScreenOf(at);
    game.Pointer(engine::PointerEvent::Kind::Move, a);
    game.Pointer(engine::PointerEvent::Kind::Down, a);
    game.Frames(1);
    for (int i = 1; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12;
        game.Pointer(engine::PointerEvent::Kind::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        game.Frames(1);
    }
    EXPECT_TRUE(customer->isMouseEnter);
    EXPECT_TRUE(customer->selectedItem->isSelect) << "the customer lights up for the hot dog";
    game.Pointer(engine::PointerEvent::Kind::Up, b);
    game.Frames(1);
    EXPECT_FALSE(order->ShowFood);
    EXPECT_FALSE(rollSlot->GetComponent<PointInfo>()->Busy()) << "the slot is free";
    EXPECT_EQ(OnTouchEvents::CurrentComponetDreamState, DreamType::None);
    game.Frames(2);
    EXPECT_FALSE(rollRef) << "the hot dog is gone from the counter";

    engine::GameObject* money = w.FindWithTag("Money");
    ASSERT_NE(money, nullptr) << "the customer paid";
    auto* generator = money->GetComponent<MoneyGenerator>();
    // A perfect hot dog at face 1: 15 with the kind's tip, in single precision, no patience penalty.
    const int expected = static_cast<int>(std::floor(15.0f * (1.0f + tip)));
    EXPECT_EQ(generator->money, expected);
    EXPECT_TRUE(generator->pointStopInfo->isLoced) << "the money keeps the stop point";

    // The like thrown from the same place rises out of the way first.
    LootInformer* like = w.FindObjectOfType<LootInformer>();
    ASSERT_NE(like, nullptr) << "a perfect order throws a like";
    game.Seconds(2);
    game.Tap(*money);
    EXPECT_EQ(GameSattings::AccountController()->Mony(), expected);
    EXPECT_EQ(GeneratePeople::newMaxCustomersAtOnce, 3) << "one more customer at once";
    EXPECT_EQ(GeneratePeople::customersAtOnce, atOnce - 1);
    EXPECT_EQ(w.FindWithTag("Money"), nullptr);

    // The like has landed on the counter; tapped, it flies to the like counter.
    EXPECT_EQ(GameSattings::AccountController()->LiksCount(), 0);
    game.Tap(like->gameObject());
    game.Seconds(2);
    EXPECT_EQ(w.FindObjectOfType<LootInformer>(), nullptr);
    EXPECT_EQ(GameSattings::AccountController()->LiksCount(), 1);
    EXPECT_EQ(w.FindWithTag("Likes")->GetComponent<FontMy>()->TopValue, 1);
}

TEST(CustomersScene, TheSameSeedBringsTheSameCustomersAndOrders) {
    auto day = [](std::uint32_t seed) {
        SeededDay seeded(seed);
        SceneDriver game(21);
        std::string seen;
        for (int i = 0; i < 8; ++i) {
            game.Seconds(5);
            for (engine::GameObject* o : game.world.FindObjectsWithTag("People"))
                if (auto* p = o->GetComponent<PeopleLogic>(); p && p->CurrentDream)
                    seen += std::to_string(static_cast<int>(p->CustomerType)) + "@" +
                            std::to_string(static_cast<int>(o->position().x)) + ":" +
                            std::to_string(static_cast<int>(p->CurrentDream->HotDogTypeDream)) + "/" +
                            std::to_string(static_cast<int>(p->CurrentDream->DrinkTypeDream)) + " ";
        }
        return seen;
    };
    const std::string first = day(11);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(day(11), first);
    EXPECT_NE(day(12), first);
}

// On the levels with a drink on the left drink place, the rightmost stop point
// is right in front of it: the money left there lies beside the drink, so a tap
// on either takes that one, and the money's tap frees the stop point so the
// day can end.
TEST(CustomersScene, MoneyInFrontOfADrinkIsCollectedByATapAndTheDayCanEnd) {
    SeededDay seeded(7);
    SceneDriver game(7);
    engine::World& w = game.world;
    engine::GameObject* rightmost = nullptr;
    for (engine::GameObject* o : w.FindObjectsWithTag("PointStop"))
        if (!rightmost || o->position().x > rightmost->position().x) rightmost = o;
    ASSERT_NE(rightmost, nullptr);
    // Every other stop point taken: the next customer has to come to the rightmost one.
    std::vector<PointStopInfo*> others;
    for (engine::GameObject* o : w.FindObjectsWithTag("PointStop"))
        if (o != rightmost) others.push_back(o->GetComponent<PointStopInfo>());
    for (PointStopInfo* info : others) info->isLoced = true;

    PeopleLogic* customer = nullptr;
    for (int s = 0; s < 60 && !customer; ++s) {
        game.Seconds(1);
        customer = WaitingCustomer(w);
    }
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(customer->pointStopInfo.get(), rightmost->GetComponent<PointStopInfo>());
    customer->currentState = StatePeople::MoneyBack;  // served in full
    game.Frames(1);
    engine::GameObject* money = w.FindWithTag("Money");
    ASSERT_NE(money, nullptr);
    ASSERT_NE(rightmost->FindChild("MoneyPoint"), nullptr);
    EXPECT_EQ(money->position().x, rightmost->FindChild("MoneyPoint")->position().x);

    engine::GameObject* tray = w.FindWithTag("Banans");
    engine::GameObject* drink = tray ? tray->FindChild("Drink") : nullptr;
    ASSERT_NE(drink, nullptr) << "level 7 sells banana milkshakes";
    const engine::Vec3 drinkHome = drink->position();
    const engine::Vec2 at = game.ScreenOf(*money);
    const engine::Rect drinkArea = drink->GetComponent<engine::Collider>()->WorldRect();
    EXPECT_EQ(engine::Rect::Intersect(drinkArea, money->GetComponent<engine::Collider>()->WorldRect()).width, 0)
        << "the money lies beside the milkshake";
    EXPECT_EQ(w.HitTest(game.ScreenOf({drinkArea.x + drinkArea.width / 2, drinkArea.y + drinkArea.height / 2, 0})),
              drink)
        << "a tap on the milkshake reaches it";
    EXPECT_EQ(w.HitTest(at), money) << "the money is in front";

    // The day's time is up; the money still holds its stop point.
    for (PointStopInfo* info : others) info->isLoced = false;
    engine::GameObject* clockObject = w.FindWithTag("Watch");
    ASSERT_NE(clockObject, nullptr);
    Watch* clock = clockObject->GetComponent<Watch>();
    clock->currentTime = static_cast<float>(clock->timeOut_sec);
    game.Seconds(6);
    ASSERT_NE(GameMenu::Instance.get(), nullptr);
    EXPECT_FALSE(GameMenu::Instance->isShowLevelMenu) << "the money's stop point is still taken";

    const int before = GameSattings::AccountController()->Mony();
    const int amount = money->GetComponent<MoneyGenerator>()->money;
    game.Tap(*money);
    EXPECT_EQ(w.FindWithTag("Money"), nullptr) << "collected";
    EXPECT_EQ(GameSattings::AccountController()->Mony(), before + amount);
    EXPECT_FALSE(rightmost->GetComponent<PointStopInfo>()->isLoced);
    EXPECT_EQ(drink->position(), drinkHome) << "the milkshake stayed on its tray";

    game.Seconds(4.2f);
    EXPECT_TRUE(GameMenu::Instance->isShowLevelMenu) << "the day is over";
}

// The like counter is a dark number beside a heart, over the sky; the lava
// island's sky is dark, so both sit on a light plate that moves with the board.
TEST(CustomersScene, TheLikeCounterSitsOnItsOwnPlateOnEveryIsland) {
    for (int level : {1, 11, 21, 31, 41, 51}) {
        SCOPED_TRACE(level);
        SceneDriver game(level);
        engine::World& w = game.world;
        engine::GameObject* badge = w.FindByName("LikeBadge");
        engine::GameObject* likes = w.FindWithTag("Likes");
        engine::GameObject* heart = w.FindWithTag("menuLike");
        ASSERT_TRUE(badge && likes && heart);
        EXPECT_EQ(badge->parent(), w.FindWithTag("Tablo")) << "it moves with the board";
        EXPECT_EQ(likes->parent(), badge->parent());
        const engine::Vec2 size = PictureSize("ui/like_badge.svg");
        const engine::Vec3 c = badge->position();
        auto onPlate = [&](engine::Vec3 p, float halfWidth) {
            return p.x - halfWidth >= c.x - size.x / 2 && p.x + halfWidth <= c.x + size.x / 2 &&
                   std::abs(p.y - c.y) < size.y / 2;
        };
        FontMy* label = likes->GetComponent<FontMy>();
        ASSERT_FALSE(label->RegList.empty());
        EXPECT_TRUE(onPlate(label->RegList.front()->position(), 10)) << "the first digit";
        EXPECT_TRUE(onPlate(label->RegList[1]->position(), 10)) << "room for a second digit";
        EXPECT_TRUE(onPlate(heart->position(), PictureSize("ui/glyph_like.svg").x / 2)) << "the heart";
        // Three digits, as drawn, stay clear of the heart and on the plate.
        label->SetNewStr("123");
        game.Frames(1);
        engine::DrawList list;
        engine::BuildDrawList(w, list);
        float heartLeft = 1e9f, digitsRight = -1e9f, digitsLeft = 1e9f;
        int digits = 0;
        for (const engine::DrawCommand& cmd : list.commands) {
            float x0 = 1e9f, x1 = -1e9f;
            for (std::uint32_t i = 0; i < cmd.vertexCount; ++i) {
                x0 = std::min(x0, list.vertices[cmd.firstVertex + i].position.x);
                x1 = std::max(x1, list.vertices[cmd.firstVertex + i].position.x);
            }
            if (cmd.objectName == "menuLike") heartLeft = x0;
            const bool slot = cmd.objectName.substr(0, 3) == "Reg" && cmd.texture &&
                              cmd.texture->source.find("::32:") == std::string::npos;  // not a blank
            if (slot && std::abs(x0 - c.x) < 100) {
                ++digits;
                digitsRight = std::max(digitsRight, x1);
                digitsLeft = std::min(digitsLeft, x0);
            }
        }
        EXPECT_EQ(digits, 3);
        EXPECT_LE(digitsRight, heartLeft) << "the third digit runs into the heart";
        EXPECT_GE(digitsLeft, c.x - size.x / 2) << "the first digit is off the plate";
        EXPECT_GT(c.z, likes->position().z) << "behind the number";
        EXPECT_GT(c.z, heart->position().z) << "behind the heart";
    }
}

}  // namespace
