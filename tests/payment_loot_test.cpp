// Money left on the counter and like tokens: collecting, pausing, where likes land.
#include <gtest/gtest.h>

#include <set>

#include "customer_fixture.h"
#include "customers/loot.h"
#include "customers/money_generator.h"
#include "presentation/sample_sprite.h"

namespace {

// The tests here place money by hand at a stop point, with no customer involved, so each one
// controls the amount and the link to the stop itself.
class PaymentTest : public CustomerTest {
protected:
    // Builds a new template on each call and spawns it at the stop's x and y 0, which is where
    // Tap(100, 0) reaches it for a stop at 100. The stop link and the amount are set on the
    // spawned copy before any frame runs, so a caller can still change them, as the test without a
    // stop point does.
    MoneyGenerator* Money(int amount, engine::GameObject* stop) {
        auto tpl = engine::MakeTemplate("Money", [](engine::GameObject& root) {
            root.tag = "Money";
            root.AddComponent<engine::Collider>()->size = {60, 40};
            root.AddComponent<MoneyGenerator>()->textPref =
                engine::MakeTemplate("Text", [](engine::GameObject& t) { t.name = "FloatingText"; });
        });
        auto* m = tw.world.Instantiate(tpl, {stop->position().x, 0, 9.9f})->GetComponent<MoneyGenerator>();
        m->pointStopInfo = stop->GetComponent<PointStopInfo>();
        m->SetTextInfo(amount);
        return m;
    }
    // Press and release fall in separate frames, so the game steps once with the button down and
    // once with it up.
    void Tap(float x, float y) {
        tw.Move(x, y);
        tw.Down(x, y);
        tw.Frame();
        tw.Up(x, y);
        tw.Frame();
    }
};

TEST_F(PaymentTest, CollectingAddsTheAmountFreesTheStopPointAndAllowsOneMoreCustomer) {
    struct Case {
        int amount;
        const char* text;
    };
    // An amount of 0 is a real case: it still shows "+0$", and collecting it must still free the
    // stop and change the customer counts.
    for (const Case& c : {Case{25, "+25$"}, Case{0, "+0$"}}) {
        // Both rounds run in one fixture, so the static counts and the account start afresh here;
        // otherwise the second round would see the 25 collected in the first.
        GeneratePeople::ResetStatics();
        GameSattings::accountController = std::make_shared<AccountController>();
        engine::GameObject* stop = StopPoint(100);
        tw.Frame();
        // Locked by hand, since no customer stands here. Without this the later check that the
        // stop is free would prove nothing.
        stop->GetComponent<PointStopInfo>()->isLoced = true;
        // Collecting must take one customer off this count, from 2 to 1.
        GeneratePeople::customersAtOnce = 2;
        MoneyGenerator* m = Money(c.amount, stop);
        EXPECT_EQ(m->TextInfo, c.text);
        tw.Frame();
        EXPECT_EQ(GameSattings::MoneysGOs.size(), 1u);
        // The Ref turns false once its object is gone, while the plain pointer m must not be used
        // after the tap.
        engine::Ref<MoneyGenerator> money = m;
        Tap(100, 0);
        EXPECT_FALSE(money) << "collected money is removed";
        EXPECT_EQ(GameSattings::AccountController()->Mony(), c.amount);
        EXPECT_FALSE(stop->GetComponent<PointStopInfo>()->isLoced);
        EXPECT_EQ(GeneratePeople::newMaxCustomersAtOnce, 3);
        EXPECT_EQ(GeneratePeople::customersAtOnce, 1);
        EXPECT_TRUE(GameSattings::MoneysGOs.empty());
        EXPECT_NE(tw.world.FindByName("FloatingText"), nullptr);
        tw.world.Destroy(stop);
        // The floating text outlives the money. It is removed so that the next round's FindByName
        // can't be satisfied by the old one, and the frame below lets both removals take effect.
        tw.world.Destroy(tw.world.FindByName("FloatingText"));
        tw.Frame();
    }
}

TEST_F(PaymentTest, TapsDuringAPauseDoNothingAndWorkAfterResuming) {
    engine::GameObject* stop = StopPoint(100);
    tw.Frame();
    MoneyGenerator* m = Money(25, stop);
    engine::Ref<MoneyGenerator> money = m;
    tw.Frame();
    // Counts the listener calls, to show that a paused tap is silent as well as unpaid.
    int told = 0;
    m->OnMoneyDown.Add([&] { ++told; });
    tw.world.Broadcast("OnPauseGame");
    Tap(100, 0);
    EXPECT_EQ(GameSattings::AccountController()->Mony(), 0);
    EXPECT_EQ(told, 0);
    tw.world.Broadcast("OnResumeGame");
    // The same tap again. A total of 25 and one listener call show that the paused tap was not
    // saved up and paid later, which would give 50.
    Tap(100, 0);
    EXPECT_EQ(GameSattings::AccountController()->Mony(), 25);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(money);
}

TEST_F(PaymentTest, MoneyWithoutAStopPointPaysOnlyOnce) {
    engine::GameObject* stop = StopPoint(100);
    tw.Frame();
    MoneyGenerator* m = Money(25, stop);
    // Undoes the link that Money made, before the first frame.
    m->pointStopInfo = nullptr;
    tw.Frame();
    Tap(100, 0);
    // A second payment would make the total 50, and a second raise of the customer limit would
    // take it past 3.
    Tap(100, 0);
    EXPECT_EQ(GameSattings::AccountController()->Mony(), 25);
    EXPECT_EQ(GeneratePeople::newMaxCustomersAtOnce, 3);
}

class LootTest : public CustomerTest {
protected:
    LootController* controller = nullptr;
    engine::GameObject* likeCounter = nullptr;

    // Spots, like counter and controller are all in place, with the token template assigned,
    // before the first frame runs. The order of `spots` matters, because the last one is treated
    // differently when a token picks its landing.
    void Scene(std::initializer_list<float> spots) {
        for (float x : spots) {
            engine::GameObject* s = tw.world.CreateObject("Spot" + std::to_string(static_cast<int>(x)));
            s->tag = "LootPoint";
            s->localPosition = {x, -50, 0};
        }
        likeCounter = tw.world.CreateObject("LikeCounter");
        likeCounter->tag = "menuLike";
        likeCounter->localPosition = {-400, 300, 0};
        controller = tw.world.CreateObject("Loot")->AddComponent<LootController>();
        controller->LikeLoot = engine::MakeTemplate("Like", [](engine::GameObject& root) {
            root.AddComponent<engine::Collider>()->size = {40, 40};
            auto* l = root.AddComponent<LootInformer>();
            l->lobTime = 2;
            l->lobHeight = 50;
        });
        tw.Frame();
    }
    // The search returns a single token, so a caller that throws again must first destroy the
    // previous one.
    LootInformer* Throw(float x) {
        controller->ShowLikeLoot({x, 0, -19.5f});
        return tw.world.FindObjectOfType<LootInformer>();
    }
};

TEST_F(LootTest, ATokenLandsOnASpotButTheLastUnlessItIsTheOnlyOne) {
    struct Case {
        std::initializer_list<float> spots;
        std::set<float> landings;
    };
    // With three spots, 200 is last and must not be picked; with 150 alone there is no other
    // choice.
    const Case cases[] = {{{-200, 0, 200}, {-200, 0}}, {{150}, {150}}};
    for (const Case& c : cases) {
        // Clears the previous case's scene, or its spots would still carry the LootPoint tag and
        // join the new ones. The camera stays because the test world goes on using it.
        for (engine::GameObject* o : tw.world.Objects())
            if (o != tw.cameraObject && !o->parent()) tw.world.Destroy(o);
        tw.Frame();
        Scene(c.spots);
        std::set<float> landed;
        // Twenty seeds make the pick vary. Comparing sets then proves two things at once: every
        // allowed spot is reached, and no other is.
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            controller->rundom.Seed(seed);
            LootInformer* like = Throw(0);
            // Four seconds at 60 frames each, twice the lobTime of 2, so the token has landed
            // before it is measured.
            tw.Frames(60 * 4);
            const engine::Vec3 p = like->gameObject().position();
            // Rounded so that a small float error can't add a near duplicate such as 199.99 to the
            // set.
            landed.insert(std::round(p.x));
            EXPECT_NEAR(p.y, 0, 0.01) << "back at the height it was thrown from";
            tw.world.Destroy(&like->gameObject());
            tw.Frame();
        }
        EXPECT_EQ(landed, c.landings);
    }
}

TEST_F(LootTest, ATappedTokenFliesToTheCounterAndAddsOneLike) {
    Scene({-200, 0, 200});
    LootInformer* like = Throw(0);
    engine::Ref<LootInformer> token = like;
    tw.Frames(30);  // still in the air
    // The token is moving, so the tap is aimed at where it is now and not at where it was thrown.
    const engine::Vec3 p = like->gameObject().position();
    EXPECT_GT(p.y, 1);
    tw.Move(p.x, p.y);
    tw.Down(p.x, p.y);
    tw.Frame();
    tw.Up(p.x, p.y);
    tw.Frames(30);
    // The press was 31 frames ago and the token is still on its way. After 40 more it must be
    // gone, so the like is added somewhere between frames 31 and 71.
    ASSERT_TRUE(token);
    EXPECT_EQ(GameSattings::AccountController()->LiksCount(), 0) << "not before it arrives";
    tw.Frames(40);
    EXPECT_FALSE(token) << "gone at the counter";
    EXPECT_EQ(GameSattings::AccountController()->LiksCount(), 1);
}

TEST_F(LootTest, AnUntappedTokenWaitsAndATokenInFlightPausesWithTheGame) {
    Scene({-200, 0, 200});
    LootInformer* like = Throw(0);
    engine::Ref<LootInformer> token = like;
    tw.Frames(30);
    tw.world.Broadcast("OnPauseGame");
    // Read straight after the pause with no frame between, so even one step of movement would
    // break the exact comparison below.
    const engine::Vec3 held = like->gameObject().position();
    tw.Frames(120);
    EXPECT_EQ(like->gameObject().position(), held) << "paused in the air";
    tw.world.Broadcast("OnResumeGame");
    // A full minute of frames, far longer than the lob, shows that waiting neither removes the
    // token nor counts it as a like.
    tw.Frames(60 * 60);
    ASSERT_TRUE(token) << "a token nobody taps stays";
    EXPECT_EQ(GameSattings::AccountController()->LiksCount(), 0);
}

// Scene is not called here, so there is no controller to throw a token. The order must still count
// as perfect and pay, with nothing thrown.
TEST_F(LootTest, APerfectOrderWithoutALootControllerStillPays) {
    engine::GameObject* c = tw.world.CreateObject("Customer");
    auto* people = c->AddComponent<PeopleLogic>();
    tw.Frame();
    Dream* d = tw.world.Instantiate(BubbleTemplate(), {0, 0, 0})->GetComponent<Dream>();
    d->currentPeople = people;
    people->tipAmount = 0;
    d->AddDrink(DrinkType::Candy);
    EXPECT_TRUE(d->RemuveDrink(DrinkType::Candy));
    EXPECT_TRUE(d->perfectOrder);
    EXPECT_EQ(d->AttachCash(), 24);
    EXPECT_EQ(tw.world.FindObjectOfType<LootInformer>(), nullptr);
}

TEST_F(LootTest, APerfectOrderThrowsALikeFromItsStopPoint) {
    Scene({-200, 0, 200});
    engine::GameObject* stop = StopPoint(300);
    engine::GameObject* c = tw.world.CreateObject("Customer");
    auto* people = c->AddComponent<PeopleLogic>();
    // Customer and bubble both stay at x 0 while the stop is at 300, so a token at 300 can only
    // have taken its place from the stop.
    people->targetting = stop->ref();
    tw.Frame();
    Dream* d = tw.world.Instantiate(BubbleTemplate(), {0, 0, 0})->GetComponent<Dream>();
    d->currentPeople = people;
    d->AddDrink(DrinkType::Tea);
    d->RemuveDrink(DrinkType::Tea);
    d->AttachCash();
    LootInformer* like = tw.world.FindObjectOfType<LootInformer>();
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->gameObject().position(), (engine::Vec3{300, 0, -19.5f}));
    EXPECT_EQ(like->menuLikePos, likeCounter->position());
    // All three spots are handed over, including the last one that landing leaves out when there
    // are others.
    EXPECT_EQ(like->tarrgets.size(), 3u);
}

}  // namespace
