// The tutorial at the real counter: on level 1 the steps of one hot dog come
// one after another, each with its hint and arrow, while the trays stay locked
// until their step; on every level money left lying gets an arrow and "Take
// the money". Played through the pointer only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "customers/money_generator.h"
#include "customers/people_logic.h"
#include "engine/log.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/container.h"
#include "levelflow/watch.h"
#include "presentation/font_my.h"
#include "scene_driver.h"
#include "scenes/customers_prefabs.h"
#include "tutorial/arrow.h"
#include "tutorial/training.h"

namespace {

using engine::GameObject;
using ShowType = Training::ShowType;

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

struct Tutorial {
    SeededDay seeded;
    SceneDriver game;
    Training* training = nullptr;

    explicit Tutorial(int level, std::uint32_t seed = 7) : seeded(seed), game(level) {
        training = game.world.FindObjectOfType<Training>();
        EXPECT_NE(training, nullptr);
    }
    GameObject* Tray(const char* tag) const { return game.world.FindWithTag(tag); }
    bool Locked(const char* tag) const {
        auto* tap = Tray(tag)->GetComponent<engine::Collider>();
        return !tap->enabled;
    }
    // The hint's text, or "" when no hint is shown.
    std::string Hint() const {
        GameObject* hint = training->_currentText.get();
        FontMy* label = training->_currentFont.get();
        return hint && label ? label->Str : std::string();
    }
    GameObject* ArrowShown() const { return training->_currentArrow.get(); }
    // Frames until `done` holds, at most `seconds` of them; false if it never did.
    template <class F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            game.Frames(1);
        }
        return done();
    }
    PeopleLogic* Waiting() const {
        for (GameObject* o : game.world.FindObjectsWithTag("People"))
            if (auto* p = o->GetComponent<PeopleLogic>(); p && p->currentState == StatePeople::White) return p;
        return nullptr;
    }
};

// An arrow placed by a step: under its anchor, at the anchor's x and y, z -10, turned about z.
void ExpectArrowAt(const GameObject* arrow, const GameObject* anchor, float degrees) {
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(arrow->parent(), anchor);
    EXPECT_FLOAT_EQ(arrow->position().z, -10);
    EXPECT_NEAR(arrow->position().x, anchor->position().x, 0.01f);
    EXPECT_NEAR(arrow->position().y, anchor->position().y, 5.0f) << "it bobs a little from its place";
    const engine::Quat want = engine::Quat::Euler(0, 0, degrees), got = arrow->rotation();
    EXPECT_NEAR(std::abs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w), 1, 1e-4f);
    EXPECT_NE(arrow->GetComponent<Arrow>(), nullptr);
}

TEST(Tutorial, LevelOneWalksThroughOneHotDogStepByStepWithTheTraysLockedUntilTheirStep) {
    Tutorial t(1);
    engine::World& w = t.game.world;
    GameObject* rolls = t.Tray("RollsCollection");
    GameObject* sausages = t.Tray("SausagesCollection");
    ASSERT_TRUE(rolls && sausages);

    // Before the day starts: both trays locked, no hint; taps hand out nothing.
    EXPECT_TRUE(t.Locked("RollsCollection"));
    EXPECT_TRUE(t.Locked("SausagesCollection"));
    t.game.Tap(*rolls);
    t.game.Tap(*sausages);
    EXPECT_TRUE(w.FindObjectsWithTag("Roll").empty());
    EXPECT_TRUE(w.FindObjectsWithTag("SausagesAndMeat").empty());
    EXPECT_EQ(t.Hint(), "");

    // The clock starts the day: the rolls tray opens and is pointed at.
    auto* watch = w.FindWithTag("Watch")->GetComponent<Watch>();
    ASSERT_TRUE(t.Until([&] { return watch->LockOnStartGame; }, 4));
    EXPECT_EQ(t.training->CurrentSatet, ShowType::HotDogButton);
    EXPECT_EQ(t.Hint(), "") << "a step is shown by the tutorial's next frame, not by the event";
    t.game.Frames(1);
    EXPECT_EQ(t.Hint(), "Click on the roll");
    ExpectArrowAt(t.ArrowShown(), t.training->HotDogButtonPointArrow.get(), 90);
    EXPECT_FALSE(t.Locked("RollsCollection"));
    EXPECT_TRUE(t.Locked("SausagesCollection")) << "not before the first roll";
    t.game.Tap(*sausages);
    EXPECT_TRUE(w.FindObjectsWithTag("SausagesAndMeat").empty());

    // A roll: now the sausages tray.
    t.game.Tap(*rolls);
    GameObject* roll = ItemIn(rolls->FindChild("Point1"));
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(t.Hint(), "Click on the sausage");
    ExpectArrowAt(t.ArrowShown(), t.training->HotDogMeatPointArrow.get(), 90);
    EXPECT_FALSE(t.Locked("SausagesCollection"));

    // A second roll does not repeat the step.
    const engine::ObjRef hint = t.training->_currentText, arrow = t.training->_currentArrow;
    t.game.Tap(*rolls);
    ASSERT_NE(ItemIn(rolls->FindChild("Point2")), nullptr);
    EXPECT_TRUE(t.training->_currentText == hint && t.training->_currentArrow == arrow) << "the same hint and arrow";

    // A sausage on the grill: wait, with no arrow.
    t.game.Tap(*sausages);
    GameObject* sausage = ItemIn(sausages->FindChild("Point1"));
    ASSERT_NE(sausage, nullptr);
    EXPECT_EQ(t.Hint(), "Wait");
    EXPECT_EQ(t.ArrowShown(), nullptr);

    // Grill state 1 is not yet ready: still waiting.
    auto* cook = sausage->GetComponent<ChangeColorObj>();
    ASSERT_TRUE(t.Until([&] { return cook->currentState == 1; }, 5));
    t.game.Frames(2);
    EXPECT_EQ(t.Hint(), "Wait");

    // Ready (state 2): drag it into the roll, an arrow sliding along x points at it.
    ASSERT_TRUE(t.Until([&] { return cook->currentState == 2; }, 5));
    EXPECT_EQ(t.Hint(), "Wait") << "shown in the frame after the grill's change";
    t.game.Frames(1);
    EXPECT_EQ(t.Hint(), "Drag on the sausage roll");
    ExpectArrowAt(t.ArrowShown(), t.training->SausagePointArrow.get(), 0);
    EXPECT_TRUE(t.ArrowShown()->GetComponent<Arrow>()->isX);

    t.game.Drag(*sausage, *roll);
    ASSERT_EQ(roll->GetComponent<Container>()->GatStateSausage(), 3);
    EXPECT_EQ(t.Hint(), "Drag the HotDog on the client");
    EXPECT_EQ(t.training->CurrentSatet, ShowType::MoveToPeopleFindPoint);

    // The first customer to wait is pointed at, from its stop point.
    ASSERT_TRUE(t.Until([&] { return t.training->currentPeople.get() != nullptr; }, 20));
    t.game.Frames(1);
    PeopleLogic* customer = t.training->currentPeople.get();
    ASSERT_NE(customer, nullptr);
    GameObject* pointer = t.ArrowShown();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->parent(), customer->gameObject().parent()) << "under its stop point";
    EXPECT_NEAR(pointer->position().x, customer->gameObject().position().x, 5.0f);
    EXPECT_FLOAT_EQ(pointer->position().z, -10);

    // Served: take the money; the arrow stays at the stop point, where the money lies.
    ASSERT_TRUE(t.Until([&] { return customer->currentState == StatePeople::White; }, 5));
    t.game.Drag(*roll, customer->gameObject().position() + engine::Vec3{0, 100, 0});
    t.game.Frames(1);
    EXPECT_EQ(t.Hint(), "Take the money");
    GameObject* money = w.FindWithTag("Money");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(t.training->_moneyGenerator.get(), money->GetComponent<MoneyGenerator>());
    EXPECT_EQ(t.ArrowShown(), pointer);

    // Collected: no hint, no arrow, and the tutorial stays quiet.
    t.game.Tap(*money);
    EXPECT_EQ(t.Hint(), "");
    EXPECT_EQ(t.ArrowShown(), nullptr);
    t.game.Tap(*rolls);
    t.game.Seconds(2);
    EXPECT_EQ(t.Hint(), "");
    EXPECT_EQ(t.ArrowShown(), nullptr);
}

TEST(Tutorial, ACustomerWhoGivesUpLosesTheArrowToTheNextOneWaiting) {
    Tutorial t(1);
    t.game.Seconds(3.5f);
    // Straight to the serving step, as if the hot dog were made.
    t.training->CurrentSatet = ShowType::MoveToPeople;
    ASSERT_TRUE(t.Until([&] { return t.training->currentPeople.get() != nullptr; }, 20));
    t.game.Frames(1);
    PeopleLogic* first = t.training->currentPeople.get();
    const engine::ObjRef firstArrow = t.training->_currentArrow;
    ASSERT_TRUE(firstArrow);
    ASSERT_TRUE(t.Until([&] { return first->currentState == StatePeople::DriveBack; }, 60));
    t.game.Frames(1);
    EXPECT_NE(t.training->currentPeople.get(), first) << "the one who left is no longer chosen";
    ASSERT_TRUE(t.Until([&] { return t.training->currentPeople.get() != nullptr && t.ArrowShown(); }, 20));
    PeopleLogic* next = t.training->currentPeople.get();
    EXPECT_NE(next, first);
    EXPECT_FALSE(firstArrow) << "its arrow is gone";
    EXPECT_EQ(t.ArrowShown()->parent(), next->gameObject().parent());
    EXPECT_EQ(t.Hint(), "Drag the HotDog on the client");
}

// Money put on the counter by hand, as a paying customer leaves it.
GameObject* PutMoney(engine::World& w, float x) {
    GameObject* money = w.Instantiate(scenes::MoneyTemplate(), {x, -22, 9.9f});
    money->GetComponent<MoneyGenerator>()->SetTextInfo(10);
    return money;
}

TEST(Tutorial, OnLevelTwoMoneyLeftLyingGetsAnArrowAndTheHintAfterTwentySeconds) {
    Tutorial t(2);
    engine::World& w = t.game.world;
    w.FindWithTag("GeneratePeople")->GetComponent<GeneratePeople>()->OnStop();
    EXPECT_FALSE(t.Locked("RollsCollection")) << "no tutorial on level 2";
    EXPECT_FALSE(t.Locked("SausagesCollection"));

    GameObject* first = PutMoney(w, -390);
    GameObject* taken = PutMoney(w, 60);
    t.game.Frames(1);
    t.game.Tap(*taken);  // collected at once: never pointed at
    t.game.Seconds(5);
    EXPECT_EQ(t.Hint(), "") << "no tutorial hint on level 2";
    EXPECT_TRUE(first->children().empty());

    // At 20 s of lying about (the search runs every 20 s): the arrow and the hint.
    ASSERT_TRUE(t.Until([&] { return !first->children().empty(); }, 16));
    EXPECT_EQ(t.Hint(), "Take the money");
    EXPECT_GE(t.game.world.clock().time, 19.9);
    GameObject* arrow = first->children()[0];
    EXPECT_NE(arrow->GetComponent<Arrow>(), nullptr);
    EXPECT_FLOAT_EQ(arrow->localScale.x, 2);
    EXPECT_GT(arrow->position().y, first->position().y) << "above the money, pointing down at it";
    EXPECT_EQ(t.training->countManyBackArrow, 1);
    EXPECT_TRUE(GameSattings::MoneysGOs.empty()) << "marked money leaves the list";

    // With an arrow up, new money gets its own once the period's first second is past.
    GameObject* second = PutMoney(w, 280);
    ASSERT_TRUE(t.Until([&] { return !second->children().empty(); }, 2));
    EXPECT_EQ(t.training->countManyBackArrow, 2);

    // Collecting one leaves the hint; collecting the last one removes it.
    t.game.Tap(*first);
    EXPECT_EQ(t.Hint(), "Take the money");
    t.game.Tap(*second);
    EXPECT_EQ(t.Hint(), "");
    EXPECT_EQ(t.training->countManyBackArrow, 0);
    EXPECT_TRUE(t.training->_MoneyGenerators.empty() || t.training->_MoneyGenerators.size() == 1)
        << "collected money is forgotten (the one taken last goes at the next collection)";
}

TEST(Tutorial, AfterTheDayIsOverNewMoneyGetsItsArrowAtOnce) {
    Tutorial t(2);
    engine::World& w = t.game.world;
    w.FindWithTag("GeneratePeople")->GetComponent<GeneratePeople>()->OnStop();
    t.game.Seconds(1);
    GameSattings::isStop = true;
    GameObject* money = PutMoney(w, -165);
    t.game.Frames(2);
    EXPECT_FALSE(money->children().empty());
    EXPECT_EQ(t.Hint(), "Take the money");
}

TEST(Tutorial, AStepWhosePlaceIsMissingLogsOnceAndGoesOn) {
    Tutorial t(1);
    engine::World& w = t.game.world;
    engine::Log::Clear();
    w.Destroy(t.training->HotDogButtonPointArrow.get());
    w.Destroy(t.training->HotDogMeatPointArrow.get());
    auto* watch = w.FindWithTag("Watch")->GetComponent<Watch>();
    ASSERT_TRUE(t.Until([&] { return watch->LockOnStartGame; }, 4));
    t.game.Frames(1);
    EXPECT_EQ(t.Hint(), "Click on the roll") << "the hint comes without its arrow";
    EXPECT_EQ(t.ArrowShown(), nullptr);
    t.game.Tap(*t.Tray("RollsCollection"));
    EXPECT_EQ(t.Hint(), "Click on the sausage");
    int warnings = 0;
    for (const auto& e : engine::Log::Entries())
        if (e.text.find("Training: no arrow template or no place") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(Tutorial, WithoutALevelClockTheTraysAreNotLocked) {
    Tutorial t(1);
    engine::World& w = t.game.world;
    // A fresh tutorial in a scene whose clock is gone.
    w.Destroy(w.FindWithTag("Watch"));
    w.Destroy(&t.training->gameObject());
    t.game.Frames(1);
    for (const char* tag : {"RollsCollection", "SausagesCollection"})
        t.Tray(tag)->GetComponent<engine::Collider>()->enabled = true;
    // The tutorial that went took its subscriptions with it: a tap on a tray
    // reaches no handler of it.
    t.game.Tap(*t.Tray("RollsCollection"));
    EXPECT_NE(ItemIn(t.Tray("RollsCollection")->FindChild("Point1")), nullptr);
    engine::Log::Clear();
    w.CreateObject("Training")->AddComponent<Training>();
    t.game.Frames(3);
    EXPECT_FALSE(t.Locked("RollsCollection"));
    EXPECT_FALSE(t.Locked("SausagesCollection"));
    int warnings = 0;
    for (const auto& e : engine::Log::Entries())
        if (e.text.find("no level clock") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// An arrow slides 0.5 units every 0.1 s from where it was put to 4.5 units
// further and snaps back: once a second, along x or along y.
TEST(Tutorial, AnArrowSlidesInSmallStepsAndSnapsBack) {
    for (bool isX : {true, false}) {
        SCOPED_TRACE(isX ? "along x" : "along y");
        SceneDriver game(2);
        GameObject* o = game.world.CreateObject("Arrow");
        o->localPosition = {10, 20, 0};
        o->AddComponent<Arrow>()->isX = isX;
        auto along = [&] { return isX ? o->localPosition.x : o->localPosition.y; };
        const float start = along();
        float highest = start;
        int snaps = 0;
        float last = start;
        for (int frame = 0; frame < 6 * 120; ++frame) {  // six seconds of 1/120 s frames
            game.world.Step(1.0f / 120);
            const float now = along();
            EXPECT_FLOAT_EQ(isX ? o->localPosition.y : o->localPosition.x, isX ? 20 : 10) << "the other axis stays";
            if (now < last) {
                ++snaps;
                EXPECT_FLOAT_EQ(now, start) << "it snaps back to where it began";
            } else {
                EXPECT_LE(now - last, 0.5f + 1e-4f) << "one small step at a time";
            }
            highest = std::max(highest, now);
            last = now;
        }
        EXPECT_FLOAT_EQ(highest, start + 4.5f);
        EXPECT_GE(snaps, 5);
        EXPECT_LE(snaps, 6) << "about once a second";
    }
}

}  // namespace
