/*
 * Cooks sausages on simulated time and checks when their state changes, what they look like, which
 * sounds they play and when they smoke. The fixture makes a sausage, records its state changes
 * through OnNextState and steps the world in small frames with Run. Sounds go to a silent mixer
 * set as the current one for the length of a test. With the default times the changes come at
 * 3.87, 6.70, 13.10 and 16.80 s, and most of the numbers in the tests follow from these.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/smock.h"
#include "platform/null/null_platform.h"
#include "test_world.h"

using engine::GameObject;
using engine::MaterialRef;

namespace {

// Small enough to place a change closely: the 0.03 s allowed in ExpectTimes is six frames, and a
// blink of 0.25 s takes fifty.
constexpr float kDt = 0.005f;

class GrillTest : public ::testing::Test {
protected:
    TestWorld t;
    engine::NullMixer mixer;
    double time = 0;                  // simulated seconds since the ingredient started
    std::vector<double> changedAt;    // when each state change came
    std::vector<int> changedTo;

    void SetUp() override { engine::Mixer::SetCurrent(&mixer); }
    // The current mixer is a pointer to a member of this fixture, so it has to be cleared before
    // the fixture goes.
    void TearDown() override { engine::Mixer::SetCurrent(nullptr); }

    // Makes n separate materials, named from prefix0 upwards, so that a look can be recognised by
    // its pointer.
    static std::vector<MaterialRef> Looks(const char* prefix, int n) {
        std::vector<MaterialRef> m;
        for (int i = 0; i < n; ++i) m.push_back(engine::MakeMaterial(prefix + std::to_string(i), nullptr));
        return m;
    }

    // A sausage on the grill at (0, 0); `setup` fills the fields the scene would.
    template <class F>
    ChangeColorObj* Sausage(F setup, engine::Vec3 at = {0, 0, 5}) {
        GameObject* o = t.Box("sausage", at, {90, 26});
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("raw", nullptr));
        auto* c = o->AddComponent<ChangeColorObj>();
        // The fields are filled before a frame runs, so the component finds them when it starts.
        setup(*c);
        // Sausages of one test write to the same two lists. Run adds to the time after the frame,
        // so a change is noted with the time at which its frame began.
        c->OnNextState.Add([this](int s) {
            changedAt.push_back(time);
            changedTo.push_back(s);
        });
        return c;
    }

    void Run(double seconds) {
        const double end = time + seconds;
        // The half step absorbs rounding in the summed time. Run(1) makes 200 frames; without the
        // margin a sum just short of 1 would add one more.
        while (time + kDt / 2 < end) {
            t.Frame(kDt);
            time += kDt;
        }
    }

    static const MaterialRef& Shown(ChangeColorObj* c) {
        return c->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial();
    }
};

void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    // The lengths must match first: it catches a missing or extra change and keeps the loop from
    // reading past the end.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.03) << "change " << i + 1;
}

}  // namespace

TEST_F(GrillTest, AnUntouchedIngredientFollowsTheDefaultTimeline) {
    ChangeColorObj* c = Sausage([](ChangeColorObj&) {});
    Run(25);
    // The gaps are 3.87, 2.83, 6.40 and 3.70 s. The run goes on for about 8 s after the last
    // change, so a fifth one would show.
    ExpectTimes(changedAt, {3.87, 6.70, 13.10, 16.80});
    EXPECT_EQ(changedTo, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(c->currentState, 4);
    // Without looks every state tints the ingredient with its colour.
    EXPECT_EQ(Shown(c)->color, ChangeColorObj::DefaultStateColors()[4]);
}

TEST_F(GrillTest, EveryStepPlaysItsSoundsThroughOneSource) {
    ChangeColorObj* c = Sausage([](ChangeColorObj& s) {
        s.Materials = Looks("look", 5);
        s.Ready = engine::MakeClip("ready", "sounds/ready.wav");
        s.Grill = engine::MakeClip("burnt", "sounds/burnt.wav");
        s.Grill_Soft = engine::MakeClip("sizzle", "sounds/sizzle.wav");
    });
    Run(20);
    // Four state changes make these seven plays, and burnt belongs to the end, since it comes
    // last.
    EXPECT_EQ(mixer.played, (std::vector<std::string>{"ready", "sizzle", "ready", "ready", "sizzle", "ready", "burnt"}));
    // Each sound cut the one before it short: only the last one can still be going.
    for (std::size_t i = 0; i + 1 < mixer.voices().size(); ++i) EXPECT_FALSE(mixer.voices()[i].playing) << i;
    EXPECT_EQ(Shown(c), c->Materials[4]);
    // A state that has its own material shows it untinted; colours are for states without one.
    EXPECT_EQ(c->Materials[4]->color, engine::Color::White());
}

TEST_F(GrillTest, HoldingTheIngredientDelaysCookingAndShowsTheNormalLook) {
    ChangeColorObj* c = Sausage([](ChangeColorObj& s) {
        s.Materials = Looks("look", 5);
        s.BlickMaterial = engine::MakeMaterial("blink", nullptr);
    });
    Run(7.0);  // ready since 6.70, blinking
    ASSERT_EQ(c->currentState, 2);
    t.Down(0, 0);
    bool normalWhileHeld = true;
    // Stepped by hand instead of with Run, so that the look is checked on each of the 400 frames.
    // The sausage is already blinking when it is picked up, and the normal look must be back by
    // the first of them.
    for (int i = 0; i < 400; ++i) {  // 2 s held
        t.Frame(kDt);
        time += kDt;
        normalWhileHeld = normalWhileHeld && Shown(c) == c->BuferMaterial && Shown(c) == c->Materials[2];
    }
    EXPECT_TRUE(normalWhileHeld);
    EXPECT_EQ(c->currentState, 2);
    t.Up(0, 0);
    Run(15);
    // The first two changes came before the hold. The other two are 2 s later than the default,
    // 13.10 to 15.10 and 16.80 to 18.80, so holding pauses the cooking time and does not reset it.
    ExpectTimes(changedAt, {3.87, 6.70, 15.10, 18.80});
}

TEST_F(GrillTest, TheReadyLookBlinksOnlyWithABlinkMaterial) {
    struct Case {
        const char* name;
        bool withBlink;
    };
    for (Case k : {Case{"with a blink look", true}, Case{"without one", false}}) {
        ChangeColorObj* c = Sausage([&](ChangeColorObj& s) {
            s.Materials = Looks("look", 5);
            if (k.withBlink) s.BlickMaterial = engine::MakeMaterial("blink", nullptr);
        });
        Run(6.75);
        ASSERT_EQ(c->currentState, 2) << k.name;
        const MaterialRef ready = c->Materials[2];
        // The component may hold the ready look in either of its two fields, so the blink look is
        // taken from whichever field does not have it.
        const MaterialRef blink = c->tempBlickMaterial == ready ? c->BlickMaterial : c->tempBlickMaterial;
        int swaps = 0;
        MaterialRef last = Shown(c);
        for (int i = 0; i < 400; ++i) {  // 2 s of the ready state
            t.Frame(kDt);
            time += kDt;
            if (Shown(c) != last) ++swaps;
            last = Shown(c);
            EXPECT_TRUE(Shown(c) == ready || (k.withBlink && Shown(c) == blink)) << k.name;
        }
        // The ready state begins at 6.70 s, so between 6.75 and 8.75 s the look changes at about
        // 6.95, 7.20 and so on up to 8.70, which is eight times.
        EXPECT_EQ(swaps, k.withBlink ? 8 : 0) << k.name;  // every 0.25 s
        Run(10);
        EXPECT_EQ(c->currentState, 4) << k.name;
        const MaterialRef final = Shown(c);
        Run(2);
        EXPECT_EQ(Shown(c), final) << k.name;  // the burnt look stays, blink or not
        EXPECT_EQ(final, c->Materials[4]) << k.name;
        t.world.Destroy(&c->gameObject());
        t.Frame(kDt);
        // The next case cooks a new sausage, so its clock starts from zero again.
        time = 0;
        changedAt.clear();
    }
}

// Two colours and one time make state 1 both the first change and the last. Both sounds are
// started at that change, and the sizzle, started second, cuts the burnt sound off.
TEST_F(GrillTest, WithTwoColoursTheOnlyChangeIsFinalAndTheSoftSizzleWins) {
    ChangeColorObj* c = Sausage([](ChangeColorObj& s) {
        s.StateColors = {{1, 1, 1, 1}, {0.4f, 0.3f, 0.2f, 1}};
        s.NextStateTimes = {1.0f};
        s.Grill = engine::MakeClip("burnt", "sounds/burnt.wav");
        s.Grill_Soft = engine::MakeClip("sizzle", "sounds/sizzle.wav");
    });
    Run(5);
    EXPECT_EQ(changedTo, (std::vector<int>{1}));
    EXPECT_EQ(c->currentState, 1);
    EXPECT_EQ(mixer.played, (std::vector<std::string>{"burnt", "sizzle"}));
    ASSERT_EQ(mixer.voices().size(), 2u);
    EXPECT_FALSE(mixer.voices()[0].playing);
    EXPECT_EQ(Shown(c)->color, engine::Color(0.4f, 0.3f, 0.2f, 1));
}

TEST_F(GrillTest, ThePauseFlagStopsTheClock) {
    ChangeColorObj* c = Sausage([](ChangeColorObj&) {});
    Run(3);
    c->Pause = true;
    Run(10);
    EXPECT_EQ(c->currentState, 0);
    c->Pause = false;
    Run(1);
    // 3 s of cooking, 10 s paused and the remaining 0.87 s give 13.87.
    ExpectTimes(changedAt, {13.87});
}

TEST_F(GrillTest, InconsistentListsAreReportedAndCookingGoesOn) {
    ChangeColorObj* c = Sausage([](ChangeColorObj& s) {
        s.NextStateTimes = {1.0f, 1.0f};  // five default colours
        s.Materials = Looks("look", 3);
    });
    Run(10);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "NextStateTimes.Count + 1 != StateColors.Count"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Materials.Count != StateColors.Count"));
    // Five colours would need four times. The two given lead to state 1 at about 1 s and state 2
    // at about 2 s, and the remaining 8 s bring nothing more.
    EXPECT_EQ(c->currentState, 2);  // no time for state 2: it stays there
}

// Scene data usually shares one set of looks between every sausage of a tray.
TEST_F(GrillTest, IngredientsSharingTheirLooksDoNotTintEachOther) {
    // States 1 and 3 have no look of their own, so the ingredient tints the look it already has.
    // That look is shared here, so the tint must go to a copy.
    const std::vector<MaterialRef> shared = {engine::MakeMaterial("raw", nullptr), nullptr,
                                             engine::MakeMaterial("ready", nullptr), nullptr,
                                             engine::MakeMaterial("burnt", nullptr)};
    ChangeColorObj* a = Sausage([&](ChangeColorObj& s) { s.Materials = shared; });
    ChangeColorObj* b = Sausage([&](ChangeColorObj& s) { s.Materials = shared; }, {300, 0, 5});
    Run(7);
    b->Pause = true;
    // At 14 s in total the first sausage is past 13.10 but not yet at 16.80, so it stands in state
    // 3 while the paused one still shows the ready look.
    Run(7);  // `a` moves on to state 3, which tints its ready look
    ASSERT_EQ(a->currentState, 3);
    ASSERT_EQ(b->currentState, 2);
    EXPECT_EQ(Shown(a)->color, ChangeColorObj::DefaultStateColors()[3]);
    // Had the tint been written to the shared material, this sausage would have changed colour as
    // well.
    EXPECT_EQ(Shown(b)->color, engine::Color::White());
}

TEST_F(GrillTest, SmokeStartsAtStateThreeAndThickensOverTheLastInterval) {
    ChangeColorObj* c = Sausage([](ChangeColorObj&) {});
    // The smoke is a child of the sausage, and the state changes that drive it are the parent's.
    GameObject* smoke = t.world.CreateObject("smoke", &c->gameObject());
    auto* emitter = smoke->AddComponent<engine::ParticleEmitter>();
    auto* s = smoke->AddComponent<Smock>();
    Run(13.0);
    EXPECT_FALSE(emitter->emitting);
    EXPECT_FALSE(s->isStateSmock);
    Run(0.1 + 1.85);  // half of the 3.7 s growth after state 3
    EXPECT_TRUE(emitter->emitting);
    // The growth time equals the length of state 3: 16.80 - 13.10 = 3.7 s.
    EXPECT_FLOAT_EQ(s->timeoute, 3.7f);
    // Halfway through, the lifetime is half of its final 2.0. It grows by about 0.54 a second, so
    // the 0.02 allowed covers some seven frames.
    EXPECT_NEAR(emitter->maxLifetime, 1.0f, 0.02f);
    Run(10);
    EXPECT_EQ(c->currentState, 4);
    EXPECT_TRUE(emitter->emitting);
    // Long after the 3.7 s have passed the lifetime is exactly 2.0, so growth stops there and does
    // not run on.
    EXPECT_FLOAT_EQ(emitter->maxLifetime, 2.0f);
}

TEST_F(GrillTest, SmokeThatGoesFirstLeavesTheIngredientCooking) {
    ChangeColorObj* c = Sausage([](ChangeColorObj&) {});
    GameObject* smoke = t.world.CreateObject("smoke", &c->gameObject());
    smoke->AddComponent<Smock>();
    Run(1);
    // Destroyed at 1 s, before the first state change, so the changes that follow all happen with
    // the smoke gone.
    t.world.Destroy(smoke);
    Run(16);
    EXPECT_EQ(c->currentState, 4);
    // The smoke must take its listener away with it; one left behind would be called on a
    // destroyed component at the next change.
    EXPECT_EQ(c->OnNextState.Count(), 1u);  // only the test's own listener is left
}
