// The won day's results: the star rule, what is saved, and the count-up.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_sattings.h"
#include "levelflow/results.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "temp_data_dir.h"
#include "test_world.h"

namespace {

TEST(StarRule, LikesAgainstCustomers) {
    struct Case {
        int customers, likes, stars;
    };
    // Nine customers show the ladder: 2 likes give nothing, 3 give one star, 7 give two and 8 give
    // three. Two customers or none rate one star whatever the likes, and 9 likes from 4 customers
    // still rate two.
    for (const Case c : {Case{9, 8, 3}, Case{9, 7, 2}, Case{9, 2, 0}, Case{9, 3, 1}, Case{30, 29, 3}, Case{30, 28, 2},
                         Case{4, 0, 0}, Case{4, 1, 1}, Case{4, 2, 2}, Case{4, 9, 2}, Case{2, 0, 1}, Case{0, 5, 1},
                         Case{6, 0, 0}, Case{110, 60, 1}}) {
        EXPECT_EQ(NumberController::Stars(c.customers, c.likes), c.stars) << c.customers << " customers, " << c.likes
                                                                         << " likes";
    }
}

// The data directory is declared before the world, so it is set up first and outlives the world.
struct WonDay : ::testing::Test {
    ScopedDataDir data;
    TestWorld t;
    StarCollection* stars = nullptr;
    std::vector<Star*> lit;

    void SetUp() override {
        engine::GameObject* settings = t.world.CreateObject("GameSattings");
        settings->tag = "GameSattings";
        settings->AddComponent<GameSattings>();
        // Level 3 keeps its rating at infos[2], and the level it opens is at infos[3].
        GameSattings::SetLevel(3);
    }
    // The controller is static and would otherwise carry this day's figures into the next test.
    void TearDown() override { GameSattings::accountController.reset(); }

    // Installs a new controller each time, so a second call in one test replaces the first day's
    // figures.
    void Account(int customers, int likes, int money) {
        GameSattings::accountController = std::make_shared<AccountController>();
        for (int i = 0; i < customers; ++i) GameSattings::accountController->AddCustumer();
        for (int i = 0; i < likes; ++i) GameSattings::accountController->AddLike();
        GameSattings::accountController->AddMony(money);
    }

    // The won-day screen: three stars and, below the collection, the counter.
    NumberController* Screen() {
        engine::GameObject* root = t.world.CreateObject("Stars");
        stars = root->AddComponent<StarCollection>();
        // A second screen in the same test must not leave the first one's stars in the list.
        lit.clear();
        engine::ObjRef* slots[] = {&stars->Star1, &stars->Star2, &stars->Star3};
        for (engine::ObjRef* slot : slots) {
            engine::GameObject* s = t.world.CreateObject("Star", root);
            s->AddComponent<engine::MeshRenderer>();
            lit.push_back(s->AddComponent<Star>());
            *slot = s->ref();
        }
        return t.world.CreateObject("Counter", root)->AddComponent<NumberController>();
    }
    int Lit() const {
        int n = 0;
        // The condition covers both flags before the choice of 1 or 0, so a star with both set
        // counts once.
        for (Star* s : lit) n += s->isSetBigStar || s->isSerParticle ? 1 : 0;
        return n;
    }
};

TEST_F(WonDay, TheCounterSavesTheStarsOpensTheNextLevelAndAddsTheTotals) {
    // Loaded before the totals are read, so the differences below come from this day alone.
    Parser::Load();
    const int likesBefore = Parser::Lieks, moneyBefore = Parser::Money;
    Account(9, 8, 250);
    Screen();
    // A frame of zero length is enough, because the saving happens when the counter starts and
    // does not wait for the count-up.
    t.Frame(0);
    EXPECT_EQ(Parser::infos[2], '3');
    EXPECT_EQ(Parser::infos[3], '0') << "level 4 opens";
    EXPECT_EQ(Parser::Lieks, likesBefore + 8);
    EXPECT_EQ(Parser::Money, moneyBefore + 250);
}

TEST_F(WonDay, AReplayOverwritesTheStarsAlsoWithALowerRating) {
    Account(9, 8, 100);
    Screen();
    t.Frame(0);
    ASSERT_EQ(Parser::infos[2], '3');
    // Three likes from nine customers rate one star, so the saved '3' has to give way to '1'.
    Account(9, 3, 100);
    Screen();
    t.Frame(0);
    EXPECT_EQ(Parser::infos[2], '1');
}

TEST_F(WonDay, LikesCountUpAndLightAStarAtEachThreshold) {
    Account(9, 8, 0);
    NumberController* counter = Screen();
    t.Frame(0);
    // A third of the nine customers.
    EXPECT_EQ(counter->CountLikeForOneStar, 3);
    // The index is the number of likes counted. Stars light at 3 and 6, and the third at 8, one
    // like short of the customers.
    const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 3};  // after 0..8 counted likes
    for (int n = 1; n <= 8; ++n) {
        // Each frame of 0.2 s counts exactly one like.
        t.Frame(0.2f);
        EXPECT_EQ(counter->CurrLiks, n);
        EXPECT_EQ(stars->IteratorStar, expected[n]) << n << " likes counted";
    }
    t.Frames(5, 0.2f);
    EXPECT_EQ(counter->CurrLiks, 8) << "the count stops at the day's likes";
}

// The saved rating and the lights are worked out separately: two customers rate one star outright,
// but with no like to count no threshold is reached.
TEST_F(WonDay, FewerThanThreeCustomersSaveOneStarThatTheCountUpNeverLights) {
    Account(2, 0, 0);
    Screen();
    t.Frames(20, 0.2f);
    EXPECT_EQ(Parser::infos[2], '1');
    EXPECT_EQ(stars->IteratorStar, 0);
    EXPECT_EQ(Lit(), 0);
}

TEST_F(WonDay, NoLikesWithSixCustomersSaveNoStarsButStillOpenTheNextLevel) {
    Account(6, 0, 10);
    Screen();
    t.Frame(0);
    EXPECT_EQ(Parser::infos[2], '0');
    EXPECT_EQ(Parser::infos[3], '0');
}

TEST_F(WonDay, AStarCountOutOfRangeIsRefusedWithALogLineAndTheTotalsStillGrow) {
    Parser::Load();
    // The arguments are stars, then level, so level 3 holds '2' before the refused rating arrives.
    Parser::AddAndSaveLevel(2, 3);
    const int likes = Parser::Lieks;
    NumberController::SaveResults(4, 5, 0);
    EXPECT_EQ(Parser::infos[2], '2');
    EXPECT_EQ(Parser::Lieks, likes + 5);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "4 stars is no rating"));
}

TEST_F(WonDay, ALitStarShowsBigThenLitAndItsBurstStopsAfterTwoSeconds) {
    Screen();
    Star* star = lit[0];
    engine::GameObject* burst = t.world.CreateObject("Burst");
    auto* emitter = burst->AddComponent<engine::ParticleEmitter>();
    star->ParticleObj = burst->ref();
    star->BigStarMat = engine::MakeMaterial("big", nullptr);
    star->StarMat = engine::MakeMaterial("lit", nullptr);
    auto* r = star->gameObject().GetComponent<engine::MeshRenderer>();
    // The star starts here, after its burst and both materials have been set.
    t.Frame(0);
    stars->AddStar();
    EXPECT_EQ(r->sharedMaterial(), star->BigStarMat);
    EXPECT_TRUE(emitter->emitting);
    t.Frames(3, 0.2f);
    EXPECT_EQ(r->sharedMaterial(), star->StarMat);
    EXPECT_TRUE(emitter->emitting);
    // Eleven frames since lighting make 2.2 s, just past the burst's two seconds.
    t.Frames(8, 0.2f);
    EXPECT_FALSE(emitter->emitting);
    // One star is lit already, so these calls ask for the second, the third and one beyond the
    // last slot.
    for (int i = 0; i < 3; ++i) stars->AddStar();
    EXPECT_EQ(stars->IteratorStar, 4) << "a fourth call lights nothing and breaks nothing";
}

}  // namespace
