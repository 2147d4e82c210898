// Tweens: curves, the like token's throw, delays, pause, destroyed objects.
#include <gtest/gtest.h>

#include "engine/tween.h"
#include "test_world.h"

using engine::EaseType;
using engine::GameObject;
using engine::Vec3;

namespace {

struct Tweening : ::testing::Test {
    TestWorld t;
    GameObject* token = t.world.CreateObject("token");
    engine::Tweens& tweens = t.world.tweens();

    // Steps whole seconds in tenths.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) t.Frame(0.1f);
    }
};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST(EaseCurves, StartAtZeroEndAtOneAndBendTheirOwnWay) {
    struct Case {
        EaseType curve;
        float half;
    };
    for (Case c : {Case{EaseType::Linear, 0.5f}, Case{EaseType::EaseInQuad, 0.25f}, Case{EaseType::EaseOutQuad, 0.75f},
                   Case{EaseType::EaseInCubic, 0.125f}, Case{EaseType::EaseOutCubic, 0.875f}}) {
        EXPECT_FLOAT_EQ(engine::Ease(c.curve, 0), 0);
        EXPECT_FLOAT_EQ(engine::Ease(c.curve, 1), 1);
        EXPECT_FLOAT_EQ(engine::Ease(c.curve, 0.5f), c.half) << static_cast<int>(c.curve);
        EXPECT_FLOAT_EQ(engine::Ease(c.curve, 2), 1);  // clamped
    }
    EXPECT_GT(engine::PunchCurve(0.1f), 0);  // a punch starts the way it is given
    EXPECT_EQ(engine::PunchCurve(1), 0);
}

TEST_F(Tweening, TheLikeTokensThrowRisesFallsDriftsAndBouncesBackToItsSpot) {
    // A throw with the token's default times: 10 units up in 5 s, down in the
    // next 5 s while drifting 120 units sideways, then a bounce of 1 s.
    token->localPosition = {0, 0, -19.5f};
    tweens.MoveBy(*token, {0, 10, 0}, 5, EaseType::EaseOutQuad);
    tweens.MoveBy(*token, {0, -10, 0}, 5, EaseType::EaseInCubic, 5);
    tweens.MoveBy(*token, {120, 0, 0}, 10, EaseType::Linear);
    tweens.PunchPosition(*token, {0, 10, 0}, 1, 10);

    Seconds(2.5f);
    EXPECT_NEAR(token->position().y, 7.5f, 1e-3);  // ease-out: three quarters of the way at half time
    EXPECT_NEAR(token->position().x, 30, 1e-3);
    Seconds(2.5f);
    ExpectNear(token->position(), {60, 10, -19.5f}, "top of the arc");
    Seconds(2.5f);
    EXPECT_NEAR(token->position().y, 10 - 1.25f, 1e-3);  // cubic ease-in: an eighth of the fall
    Seconds(2.5f);
    ExpectNear(token->position(), {120, 0, -19.5f}, "landed");
    t.Frame(0.1f);
    EXPECT_GT(token->position().y, 1);  // bouncing
    Seconds(1);
    ExpectNear(token->position(), {120, 0, -19.5f}, "after the bounce");
    EXPECT_EQ(tweens.RunningCount(*token), 0u);
    Seconds(5);
    ExpectNear(token->position(), {120, 0, -19.5f}, "stays where it landed");
}

TEST_F(Tweening, AMoveToStartsFromWhereTheObjectIsWhenItsDelayEnds) {
    token->localPosition = {0, 0, 5};
    tweens.MoveTo(*token, {100, 50, 0}, 1, EaseType::Linear, 1, engine::AxesXY);
    Seconds(0.5f);
    EXPECT_EQ(token->position(), (Vec3{0, 0, 5}));
    token->localPosition = {-100, 0, 5};  // moved by something else during the delay
    Seconds(1);
    EXPECT_NEAR(token->position().x, 0, 1e-3);  // half way from -100 to 100
    Seconds(0.5f);
    EXPECT_EQ(token->position(), (Vec3{100, 50, 5}));  // exactly there; z untouched
}

TEST_F(Tweening, AMoveToWinsOverAMoveStartedBeforeItOnItsCoordinates) {
    // A token tapped in flight goes straight to the like counter from where it is.
    tweens.MoveBy(*token, {0, 10, 0}, 5, EaseType::EaseOutQuad);
    tweens.MoveBy(*token, {120, 0, 0}, 10);
    Seconds(1);
    tweens.MoveTo(*token, {-300, 200, 0}, 2, EaseType::EaseInCubic, 0, engine::AxesXY);
    Seconds(2);
    EXPECT_NEAR(token->position().x, -300, 1e-3);
    EXPECT_NEAR(token->position().y, 200, 1e-3);
}

TEST_F(Tweening, APausedObjectsTweensWaitAndGoOnWhereTheyStopped) {
    tweens.MoveBy(*token, {100, 0, 0}, 1);
    Seconds(0.5f);
    tweens.SetPaused(*token, true);
    GameObject* other = t.world.CreateObject("other");
    tweens.MoveBy(*other, {100, 0, 0}, 1);
    engine::TweenId later = tweens.MoveBy(*token, {0, 100, 0}, 1);  // started while paused: waits too
    Seconds(3);
    EXPECT_NEAR(token->position().x, 50, 1e-3);
    EXPECT_EQ(token->position().y, 0);
    EXPECT_NEAR(other->position().x, 100, 1e-3);  // only the paused object stops
    tweens.SetPaused(*token, false);
    Seconds(0.5f);
    EXPECT_NEAR(token->position().x, 100, 1e-3);
    EXPECT_NEAR(token->position().y, 50, 1e-3);
    EXPECT_TRUE(tweens.Running(later));

    // A time scale of 0 (the pause menu) holds every tween.
    t.world.SetTimeScale(0);
    Seconds(2);
    EXPECT_NEAR(token->position().y, 50, 1e-3);
    t.world.SetTimeScale(1);
    Seconds(0.5f);
    EXPECT_NEAR(token->position().y, 100, 1e-3);
}

TEST_F(Tweening, ATweenOfADestroyedObjectEndsWithoutTouchingIt) {
    bool called = false;
    engine::TweenId move = tweens.MoveBy(*token, {100, 0, 0}, 1);
    tweens.PunchPosition(*token, {0, 5, 0}, 1);
    tweens.Invoke(*token, 0.5f, [&] { called = true; });
    Seconds(0.2f);
    t.world.Destroy(token);
    Seconds(1);  // the object is freed at the end of the first of these frames
    EXPECT_FALSE(called);
    EXPECT_FALSE(tweens.Running(move));
    GameObject* reused = t.world.CreateObject("new");  // may take the freed slot
    Seconds(1);
    EXPECT_EQ(reused->position(), (Vec3{0, 0, 0}));
}

TEST_F(Tweening, ATweenStartedDuringAFrameMovesFromTheNextFrame) {
    struct Thrower : engine::Behaviour {
        bool thrown = false;
        void OnUpdate() override {
            if (thrown) return;
            thrown = true;
            world().tweens().MoveBy(gameObject(), {10, 0, 0}, 1);
        }
    };
    token->AddComponent<Thrower>();
    t.Frame(0.1f);  // thrown in its first per-frame step, not moved yet
    EXPECT_EQ(token->position().x, 0);
    t.Frame(0.1f);
    EXPECT_NEAR(token->position().x, 1, 1e-4);
}

TEST_F(Tweening, ADelayedCallRunsOnceAndMayStartMoreOrBeStopped) {
    int pickups = 0;
    tweens.Invoke(*token, 0.5f, [&] {
        ++pickups;
        tweens.MoveBy(*token, {0, 10, 0}, 0.5f);  // starting more inside a call is safe
    });
    engine::TweenId second = tweens.Invoke(*token, 0.5f, [&] { ++pickups; });
    tweens.Stop(second);
    Seconds(0.4f);
    EXPECT_EQ(pickups, 0);
    Seconds(0.2f);
    EXPECT_EQ(pickups, 1);
    Seconds(2);
    EXPECT_EQ(pickups, 1);
    EXPECT_NEAR(token->position().y, 10, 1e-3);
}

}  // namespace
