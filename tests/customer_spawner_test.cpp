// The customer spawner: when it tries, where it sends customers, how many at
// once, at which depth, and what incomplete scene data does.
#include <gtest/gtest.h>

#include <set>

#include "customer_fixture.h"
#include "engine/log.h"

namespace {

// Puts a spawner with its creation points into the test world and drives it in two ways: Seconds()
// lets its timer run, while a direct NextState() makes one attempt at once.
class SpawnerTest : public CustomerTest {
protected:
    // The one Spawner() made last; null until it is called.
    GeneratePeople* spawner = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;

    // A spawner with one creation point per side (unless told otherwise) and the
    // stop points made before it.
    GeneratePeople* Spawner(std::initializer_list<orientationType> createSides = {orientationType::L,
                                                                               orientationType::R}) {
        engine::GameObject* o = tw.world.CreateObject("GeneratePeople");
        o->tag = "GeneratePeople";
        spawner = o->AddComponent<GeneratePeople>();
        // The first point stands at x -600 and the second at 600, which lets the side test tell
        // which one was used.
        float x = -600;
        for (orientationType side : createSides) {
            engine::GameObject* p = tw.world.CreateObject("Create", o);
            p->localPosition = {x, 0, 0};
            x += 1200;
            p->AddComponent<PointCreateInfo>()->orientation = side;
            // The order of this list matters: its first entry is used when no side matches.
            spawner->PointsCreatePeople.push_back(p->ref());
        }
        // Filled before the first frame, so a test can still take the template away.
        spawner->PioplesPrefsLevel1 = {CustomerTemplate()};
        return spawner;
    }

    // Kept in the order the world returns them; tests read [0] as the first to come and back() as
    // the newest.
    std::vector<PeopleLogic*> Customers() {
        std::vector<PeopleLogic*> out;
        for (engine::GameObject* o : tw.world.FindObjectsWithTag("People"))
            if (auto* p = o->GetComponent<PeopleLogic>()) out.push_back(p);
        return out;
    }
    std::size_t CustomerCount() { return Customers().size(); }

    // Empties the scene but for the camera (between the cases of a table).
    void Clear() {
        // Only roots are destroyed; their children, such as customers under a stop point, go with
        // them. The statics of GeneratePeople are not reset here.
        for (engine::GameObject* o : tw.world.Objects())
            if (o != tw.cameraObject && !o->parent()) tw.world.Destroy(o);
        tw.Frame();
    }

    // Adding 0.5 rounds to the nearest frame; a plain cast would lose one when the product lands
    // just under a whole number.
    void Seconds(float s) { tw.Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(SpawnerTest, TriesOneIntervalInAndAgainAFullIntervalAfterABlockedAttempt) {
    StopPoint(0);
    Spawner();
    tw.Frame();
    EXPECT_FLOAT_EQ(spawner->TimeNewCreate, 10) << "the level's CustomerAppearTime";
    Seconds(9.9f);
    EXPECT_EQ(CustomerCount(), 0u);
    Seconds(0.2f);
    EXPECT_EQ(CustomerCount(), 1u) << "the first customer comes 10 s in";
    // The only stop point is taken: the attempt at 20 s finds nothing free.
    Seconds(9.5f);
    Customers()[0]->pointStopInfo->isLoced = true;
    Seconds(0.6f);
    EXPECT_EQ(CustomerCount(), 1u);
    EXPECT_LT(spawner->CurrentTime, 0.6f) << "the timer restarted anyway";
    // Freed right after the blocked attempt: a customer before 30 s would mean that the spawner
    // retries early.
    Customers()[0]->pointStopInfo->isLoced = false;
    Seconds(9.2f);
    EXPECT_EQ(CustomerCount(), 1u) << "nothing before the next full interval";
    Seconds(0.8f);
    EXPECT_EQ(CustomerCount(), 2u);
}

TEST_F(SpawnerTest, NeverSendsACustomerToTheLastFreeStopPointUnlessItIsTheOnlyOne) {
    engine::GameObject* a = StopPoint(-200, orientationType::L, "A");
    engine::GameObject* b = StopPoint(0, orientationType::L, "B");
    engine::GameObject* c = StopPoint(200, orientationType::L, "C");
    Spawner();
    tw.Frame();
    std::set<std::string> chosen;
    // Forty seeds give each allowed point many chances to be picked, so the exact set can be
    // compared.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        GeneratePeople::random.Seed(seed);
        GeneratePeople::allCastumers = true;
        // Each round starts with three free points, while the customers of earlier rounds stay in
        // the world.
        for (auto* p : {a, b, c}) p->GetComponent<PointStopInfo>()->isLoced = false;
        spawner->NextState();
        for (auto* p : {a, b, c})
            if (p->GetComponent<PointStopInfo>()->isLoced) chosen.insert(p->name);
    }
    // C was made last and is not picked while the others are free.
    EXPECT_EQ(chosen, (std::set<std::string>{"A", "B"}));

    a->GetComponent<PointStopInfo>()->isLoced = true;
    b->GetComponent<PointStopInfo>()->isLoced = true;
    c->GetComponent<PointStopInfo>()->isLoced = false;
    // The customers of the rounds above are still there, so the new one is checked as a
    // difference.
    const std::size_t before = CustomerCount();
    tw.Frame();
    spawner->NextState();
    tw.Frame();
    EXPECT_TRUE(c->GetComponent<PointStopInfo>()->isLoced) << "the only free point is taken";
    EXPECT_EQ(CustomerCount(), before + 1);
}

TEST_F(SpawnerTest, ACustomerComesFromTheCreationPointOnItsStopPointsSide) {
    struct Case {
        std::initializer_list<orientationType> createSides;
        orientationType stopSide;
        float expectedX;  // of the creation point used
    };
    using O = orientationType;
    const Case cases[] = {
        {{O::L, O::R}, O::R, 600},
        {{O::L, O::R}, O::L, -600},
        {{O::R, O::R}, O::R, -600},   // the first that matches
        {{O::L, O::L}, O::R, -600},   // none matches: the first
        {{O::L, O::R}, O::C, -600},   // centre: never the last creation point
    };
    for (const Case& c : cases) {
        // A stop point left from the row before would give the spawner a second choice.
        Clear();
        engine::GameObject* stop = StopPoint(0, c.stopSide);
        Spawner(c.createSides);
        tw.Frame();
        // The number at once is static and Clear() leaves it alone, so the limit is lifted to keep
        // it from refusing a later row.
        GeneratePeople::allCastumers = true;
        spawner->NextState();
        tw.Frame();
        ASSERT_EQ(CustomerCount(), 1u);
        PeopleLogic* p = Customers()[0];
        EXPECT_FLOAT_EQ(p->startTargetting->position().x, c.expectedX);
        EXPECT_EQ(p->targetting.get(), stop);
        EXPECT_EQ(p->gameObject().parent(), stop) << "the customer belongs to its stop point";
    }
}

TEST_F(SpawnerTest, TheAtOnceLimitGrowsWithEachPaymentAndGoesAfterTheThird) {
    // The Served calls below neither remove customers nor free their points, so the total in the
    // world only grows and six points allow six customers.
    for (int i = 0; i < 6; ++i) StopPoint(static_cast<float>(i) * 100, orientationType::L);
    Spawner();
    tw.Frame();
    // One attempt outside the timer; it returns the total in the world, not the number added.
    auto attempt = [&] {
        spawner->NextState();
        tw.Frame();
        return CustomerCount();
    };
    EXPECT_EQ(attempt(), 1u);
    EXPECT_EQ(attempt(), 2u);
    EXPECT_EQ(attempt(), 2u) << "two at once at the start";
    GeneratePeople::AnCustomerServed();  // one gave up: its place is free, the limit stays
    EXPECT_EQ(GeneratePeople::newMaxCustomersAtOnce, 2);
    // With the limit still at 2, the one freed place lets one customer in, and the next attempt is
    // refused again.
    EXPECT_EQ(attempt(), 3u);
    EXPECT_EQ(attempt(), 3u);
    GeneratePeople::CustomerServed();
    EXPECT_EQ(GeneratePeople::newMaxCustomersAtOnce, 3);
    EXPECT_EQ(attempt(), 4u) << "after one payment";
    GeneratePeople::CustomerServed();
    GeneratePeople::CustomerServed();
    EXPECT_TRUE(GeneratePeople::allCastumers) << "the third payment lifts the limit";
    EXPECT_EQ(attempt(), 5u);
    EXPECT_EQ(attempt(), 6u);
    EXPECT_EQ(attempt(), 6u) << "only the free stop points count now";
}

TEST_F(SpawnerTest, CustomersTakeDepthsTwelveToTwentyTwoThenElevenInTurn) {
    // 14 points for 13 attempts, so each attempt still finds a free one.
    for (int i = 0; i < 14; ++i) StopPoint(static_cast<float>(i) * 10, orientationType::L);
    Spawner();
    tw.Frame();
    GeneratePeople::allCastumers = true;
    std::vector<float> depths;
    for (int i = 0; i < 13; ++i) {
        spawner->NextState();
        // Read before a frame runs, because the walk then moves the customer 100 further back: 12
        // becomes 112.
        depths.push_back(Customers().back()->gameObject().position().z);
    }
    // A full turn has twelve depths, so the thirteenth customer is back at 12.
    const std::vector<float> expected = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 11, 12};
    EXPECT_EQ(depths, expected);
    tw.Frame();
    EXPECT_FLOAT_EQ(Customers()[0]->Zz, 112) << "the walk is 100 further back";
}

TEST_F(SpawnerTest, AfterOnStopNoCustomerComes) {
    StopPoint(0);
    Spawner();
    tw.Frame();
    spawner->OnStop();
    // 25 s covers the attempts due at 10 and 20 s.
    Seconds(25);
    EXPECT_EQ(CustomerCount(), 0u);
}

TEST_F(SpawnerTest, IncompleteSceneDataWarnsOnceAndLeavesTheSpawnerIdle) {
    struct Case {
        const char* what;
        // False takes that one piece away. The rest of the scene stays complete, so the warning
        // has a single cause.
        bool templates, createPoint, createInfo, stopInfo;
    };
    const Case cases[] = {
        {"no customer templates", false, true, true, true},
        {"no creation point", true, false, true, true},
        {"a creation point without its info", true, true, false, true},
        {"a stop point without its info", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        // Emptied after Clear(), so that anything logged during its frame is not counted for this
        // row.
        engine::Log::Clear();
        if (c.stopInfo) {
            StopPoint(0);
        } else {
            // Has the tag of a stop point but no PointStopInfo.
            tw.world.CreateObject("BareStop")->tag = "PointStop";
        }
        Spawner(c.createPoint ? std::initializer_list<orientationType>{orientationType::L}
                              : std::initializer_list<orientationType>{});
        // Both changes come before the first frame, so the spawner starts with the gap already
        // there.
        if (!c.templates) spawner->PioplesPrefsLevel1.clear();
        if (!c.createInfo) spawner->PointsCreatePeople = {tw.world.CreateObject("BareCreate")->ref()};
        // Two attempts fall due in this time, so a warning for each of them would give 2 instead
        // of 1.
        Seconds(25);
        EXPECT_EQ(CustomerCount(), 0u);
        int warnings = 0;
        for (const auto& entry : engine::Log::Entries())
            if (entry.text.find("GeneratePeople") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1);
    }
}

}  // namespace
