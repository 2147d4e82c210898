// Dragging with the pointer, the sauce bottles, and dropping ingredients onto
// food items (the drop over an entered item and the double tap).
#include <gtest/gtest.h>

#include "kitchen/gorchica.h"
#include "kitchen/ketchup.h"
#include "kitchen/move_component.h"
#include "presentation/sample_sprite.h"
#include "test_world.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kCameraZ = -100;

void ExpectAt(const GameObject* o, Vec3 p, const char* what) {
    const Vec3 q = o->position();
    EXPECT_NEAR(q.x, p.x, 1e-3f) << what;
    EXPECT_NEAR(q.y, p.y, 1e-3f) << what;
    EXPECT_NEAR(q.z, p.z, 1e-3f) << what;
}

struct DragFixture : ::testing::Test {
    TestWorld t;
    void SetUp() override { OnTouchEvents::Reset(); }
    void TearDown() override { OnTouchEvents::Reset(); }

    MoveComponent* Draggable(GameObject* o, TypeMove type) {
        auto* m = o->AddComponent<MoveComponent>();
        m->type = type;
        return m;
    }
};

}  // namespace

// An ingredient keeps the point where it was grabbed: no jump at the press, and
// in the same frame as every pointer move it stands under the finger again.
TEST_F(DragFixture, ComponentFollowsKeepingTheGrabPointWithNoJumpOrLag) {
    GameObject* item = t.Box("sausage", {100, 50, 20}, {60, 30});
    MoveComponent* move = Draggable(item, TypeMove::Component);
    t.Frame();

    t.Down(110, 45);  // grabbed 10 right of and 5 below its centre
    t.Frame();
    EXPECT_TRUE(move->ClickDown);
    EXPECT_NEAR(move->oldPosition.x, -10, 1e-3f);
    EXPECT_NEAR(move->oldPosition.y, 5, 1e-3f);
    ExpectAt(item, {100, 50, kCameraZ}, "lifted to the camera, not moved sideways");

    for (auto [x, y] : {std::pair{150.f, 80.f}, std::pair{-300.f, -200.f}, std::pair{0.f, 0.f}}) {
        t.Move(x, y);
        t.Frame();
        ExpectAt(item, {x - 10, y + 5, kCameraZ}, "follows in the frame of the move");
    }

    // Release: the ingredient's drop logic puts it back, not the drag itself.
    t.Up(0, 0);
    t.Frame();
    EXPECT_FALSE(move->ClickDown);
    ExpectAt(item, {-10, 5, kCameraZ}, "a component is not moved by its release");
    t.Move(200, 200);
    t.Frame();
    ExpectAt(item, {-10, 5, kCameraZ}, "no longer follows");
}

TEST_F(DragFixture, BottleHangsAboveTheFingerAndGoesHomeOnRelease) {
    GameObject* bottle = t.Box("bottle", {-500, -200, 10}, {50, 110});
    MoveComponent* move = Draggable(bottle, TypeMove::Specii);
    move->SetStartPosition();
    t.Frame();

    t.Down(-500, -200);
    t.Move(30, -150);
    t.Frame();
    ExpectAt(bottle, {30, -150 + 90, kCameraZ}, "hangs DeltaY above the pointer");

    t.Up(30, -150);
    t.Frame();
    ExpectAt(bottle, {-500, -200, 10}, "back home");
}

TEST_F(DragFixture, DrinkIsHeldByItsCornerAndGoesBackToItsTray) {
    GameObject* tray = t.world.CreateObject("tray");
    tray->tag = "Coffees";
    tray->localPosition = {300, -40, 30};
    GameObject* drink = t.Box("tea", {280, -20, 20}, {40, 60});
    auto* sprite = drink->AddComponent<SampleSprite>();
    sprite->pixelCorrect = false;
    sprite->size = {40, 60};
    MoveComponent* move = Draggable(drink, TypeMove::Drink);
    move->FindCollectionsTagName = "Coffees";
    t.Frame();
    EXPECT_EQ(move->StartPosition, (Vec3{300, -40, -21}));

    t.Down(280, -20);
    t.Move(0, 100);
    t.Frame();
    ExpectAt(drink, {0 - 20, 100 - 30, kCameraZ}, "finger at the quad's upper right corner");

    t.Up(0, 100);
    t.Frame();
    ExpectAt(drink, {300, -40, -21}, "tray x and y at the drink depth");
}

TEST_F(DragFixture, DrinkWithoutItsTrayKeepsItsOwnPlaceAsHome) {
    GameObject* drink = t.Box("cola", {280, -20, 20}, {40, 60});
    MoveComponent* move = Draggable(drink, TypeMove::Drink);
    t.Frame();
    EXPECT_EQ(move->StartPosition, (Vec3{280, -20, -21}));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "CocaCollas"));
}

// A release that arrives during the pause is ignored, so the object keeps
// following the pointer after play resumes, until the next release.
TEST_F(DragFixture, ReleaseDuringPauseIsIgnored) {
    GameObject* bottle = t.Box("bottle", {-500, -200, 10}, {50, 110});
    MoveComponent* move = Draggable(bottle, TypeMove::Specii);
    move->SetStartPosition();
    t.Frame();
    t.Down(-500, -200);
    t.Frame();
    t.world.Broadcast("OnPauseGame");
    t.Up(0, 0);
    t.Frame();
    EXPECT_TRUE(move->ClickDown);
    t.world.Broadcast("OnResumeGame");
    t.Move(100, 0);
    t.Frame();
    ExpectAt(bottle, {100, 90, kCameraZ}, "still held after the resume");
}

TEST_F(DragFixture, PressWhilePausedDoesNotPickUp) {
    GameObject* item = t.Box("patty", {0, 0, 20});
    MoveComponent* move = Draggable(item, TypeMove::Component);
    t.Frame();
    t.world.Broadcast("OnPauseGame");
    t.Down(0, 0);
    t.Move(100, 100);
    t.Frame();
    EXPECT_FALSE(move->ClickDown);
    ExpectAt(item, {0, 0, 20}, "stays");
}

// The holders stand at the bottom screen corners (x only), and the bottle's
// home follows them; the layout may run this again after a resize.
TEST_F(DragFixture, BottlesPlaceTheirHoldersAtTheBottomCorners) {
    struct Case {
        const char* name;
        bool mustard;
        float cornerX;
    };
    for (Case c : {Case{"ketchup", false, -640}, Case{"mustard", true, 640}}) {
        TestWorld w;
        GameObject* holder = w.world.CreateObject("holder");
        holder->localPosition = {-480, -200, 10};
        GameObject* bottle = w.Box("bottle", {0, 0, 0}, {50, 110});
        bottle->SetParent(holder, false);
        bottle->localPosition = {38, 0, 0};
        auto* move = bottle->AddComponent<MoveComponent>();
        move->type = TypeMove::Specii;
        if (c.mustard) bottle->AddComponent<Gorchica>();
        else bottle->AddComponent<Ketchup>();
        w.Frame();
        EXPECT_EQ(holder->position(), (Vec3{c.cornerX, -200, 10})) << c.name;
        EXPECT_EQ(move->StartPosition, (Vec3{c.cornerX + 38, -200, 10})) << c.name;

        w.world.SetScreenSize(1600, 720);
        if (c.mustard) bottle->GetComponent<Gorchica>()->SetPosition();
        else bottle->GetComponent<Ketchup>()->SetPosition();
        const float x = c.mustard ? 800.f : -800.f;
        EXPECT_EQ(holder->position(), (Vec3{x, -200, 10})) << c.name << " after a resize";
        EXPECT_EQ(move->StartPosition, (Vec3{x + 38, -200, 10})) << c.name << " after a resize";
    }
}

TEST_F(DragFixture, BottleTipsOverWhileHeldAndStandsUpOnRelease) {
    GameObject* bottle = t.Box("bottle", {0, 0, 10}, {50, 110});
    auto* ketchup = bottle->AddComponent<Ketchup>();
    t.Frame();
    t.Down(0, 0);
    t.Frame();
    const engine::Quat q = bottle->rotation();
    EXPECT_NEAR(q.z, 180 / std::sqrt(180.f * 180.f + 1), 1e-6f);
    EXPECT_NEAR(q.w, 1 / std::sqrt(180.f * 180.f + 1), 1e-6f);
    EXPECT_NEAR(q.AngleZ(), 179.36f, 0.01f);
    t.Up(0, 0);
    t.Frame();
    EXPECT_EQ(bottle->rotation(), engine::Quat::Identity());

    ketchup->OnPauseGame();
    t.Down(0, 0);
    t.Frame();
    EXPECT_EQ(bottle->rotation(), engine::Quat::Identity()) << "no tipping while paused";
}
