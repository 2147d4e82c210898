// Dragging with the pointer, the sauce bottles, and dropping ingredients onto
// food items (the drop over an entered item and the double tap).
#include <gtest/gtest.h>

#include <memory>

#include "kitchen/change_color_obj.h"
#include "kitchen/container.h"
#include "kitchen/find_container.h"
#include "kitchen/find_trash.h"
#include "kitchen/gorchica.h"
#include "kitchen/ketchup.h"
#include "kitchen/move_component.h"
#include "kitchen/point_info.h"
#include "kitchen/prefabs_tools.h"
#include "kitchen/trash.h"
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

struct Dragging : ::testing::Test {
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
TEST_F(Dragging, ComponentFollowsKeepingTheGrabPointWithNoJumpOrLag) {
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

// The press only takes hold; the per-frame step lifts the object. Whatever
// else hears the same press sees it where it lay.
TEST_F(Dragging, ThePressItselfLeavesTheObjectWhereItLies) {
    struct DepthAtPress : engine::Behaviour {
        float z = 0;
        void OnPointerDown() override { z = gameObject().position().z; }
    };
    for (TypeMove type : {TypeMove::Component, TypeMove::Specii, TypeMove::Drink}) {
        TestWorld w;
        GameObject* item = w.Box("item", {100, 50, 20}, {60, 30});
        Draggable(item, type);
        auto* seen = item->AddComponent<DepthAtPress>();
        w.Frame();
        w.Down(110, 45);
        w.Frame();
        EXPECT_NEAR(seen->z, 20, 1e-3f) << static_cast<int>(type);
        EXPECT_NEAR(item->position().z, kCameraZ, 1e-3f) << "lifted by the step of the same frame";
    }
}

TEST_F(Dragging, BottleHangsAboveTheFingerAndGoesHomeOnRelease) {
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

TEST_F(Dragging, DrinkIsHeldByItsCornerAndGoesBackToItsTray) {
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

TEST_F(Dragging, DrinkWithoutItsTrayKeepsItsOwnPlaceAsHome) {
    GameObject* drink = t.Box("cola", {280, -20, 20}, {40, 60});
    MoveComponent* move = Draggable(drink, TypeMove::Drink);
    t.Frame();
    EXPECT_EQ(move->StartPosition, (Vec3{280, -20, -21}));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "CocaCollas"));
}

// A release that arrives during the pause is ignored, so the object keeps
// following the pointer after play resumes, until the next release.
TEST_F(Dragging, ReleaseDuringPauseIsIgnored) {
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

TEST_F(Dragging, PressWhilePausedDoesNotPickUp) {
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
TEST_F(Dragging, BottlesPlaceTheirHoldersAtTheBottomCorners) {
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

TEST_F(Dragging, BottleTipsOverWhileHeldAndStandsUpOnRelease) {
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

// --- dropping ---

namespace {

constexpr float kFrame = 1.0f / 60;

// A counter with two hot-dog rolls (tag "Roll"), a grill slot that makes
// sausages, and a trash can off to the right.
struct DropOnCounter : ::testing::Test {
    std::unique_ptr<TestWorld> w = std::make_unique<TestWorld>();
    Container* rollA = nullptr;
    Container* rollB = nullptr;
    PointInfo* slot = nullptr;
    ::Trash* trash = nullptr;
    bool grills = false;  // sausages carry a cooking state
    bool trashFirst = false;  // the throw-away handler added before the drop

    static constexpr Vec3 kSlot{300, 100, 20};
    static constexpr Vec3 kRollA{-200, -200, 20};
    static constexpr Vec3 kRollB{0, -200, 20};
    static constexpr Vec3 kTrash{450, -200, 20};
    static constexpr Vec3 kEmpty{-400, 200, 0};

    void SetUp() override { OnTouchEvents::Reset(); }
    void TearDown() override { OnTouchEvents::Reset(); }
    // A new counter for the next case of a table.
    void Fresh() {
        OnTouchEvents::Reset();
        w.reset();
        w = std::make_unique<TestWorld>();
    }

    Container* Roll(const char* name, Vec3 p) {
        GameObject* o = w->Box(name, p, {100, 40});
        o->tag = "Roll";
        w->world.CreateObject("Sausage", o)->localPosition = {0, 0, 10};
        return o->AddComponent<Container>();
    }

    void Build() {
        rollA = Roll("rollA", kRollA);
        rollB = Roll("rollB", kRollB);
        GameObject* can = w->Box("trash", kTrash, {100, 120});
        can->tag = "Trash";
        trash = can->AddComponent<::Trash>();

        GameObject* s = w->world.CreateObject("grillSlot");
        s->localPosition = kSlot;
        slot = s->AddComponent<PointInfo>();
        const bool grill = grills, trashBeforeDrop = trashFirst;
        auto material = engine::MakeMaterial("sausage", nullptr, engine::Color{0.9f, 0.5f, 0.4f, 1});
        slot->componentPref = engine::MakeTemplate("Sausage", [grill, trashBeforeDrop, material](GameObject& root) {
            root.tag = "SausagesAndMeat";
            root.AddComponent<engine::Collider>()->size = {60, 20};
            root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
            if (grill) root.AddComponent<ChangeColorObj>();
            root.AddComponent<MoveComponent>();
            if (trashBeforeDrop) root.AddComponent<FindTrash>();
            auto* drop = root.AddComponent<FindContainer>();
            drop->NewState = StatesContainer::Sausage;
            drop->FindTagName = {"Roll"};
            if (!trashBeforeDrop) root.AddComponent<FindTrash>();
        });
        w->Frame();
    }

    GameObject* Sausage() {
        GameObject* o = slot->AddComponent(&slot->gameObject());
        w->Frame();
        return o;
    }

    void Drag(Vec3 from, Vec3 to, int heldFrames = 1) {
        w->Down(from.x, from.y);
        w->Frame(kFrame);
        w->Move(to.x, to.y);
        w->Frames(heldFrames, kFrame);
        w->Up(to.x, to.y);
        w->Frame(kFrame);
    }
    void Tap(Vec3 at) {
        w->Down(at.x, at.y);
        w->Frame(kFrame);
        w->Up(at.x, at.y);
        w->Frame(kFrame);
    }
};

}  // namespace

TEST_F(DropOnCounter, DropLandsOnlyInTheEnteredFoodItem) {
    struct Case {
        const char* name;
        Vec3 dropAt;
        bool rollAHasSausage;
        bool intoA, intoB;
    };
    for (Case c : {Case{"over the second roll", kRollB, false, false, true},
                   Case{"over the first roll", kRollA, false, true, false},
                   Case{"over empty counter", kEmpty, false, false, false},
                   Case{"over a roll that has one", kRollA, true, true, false}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build();
        if (c.rollAHasSausage) rollA->NewState(StatesContainer::Sausage, nullptr, 5);
        GameObject* sausage = Sausage();
        engine::ObjRef ref = sausage->ref();

        Drag(kSlot, c.dropAt);
        EXPECT_EQ(OnTouchEvents::CurrentComponetState, StatesContainer::None);
        EXPECT_EQ(rollA->isSausage, c.intoA);
        EXPECT_EQ(rollB->isSausage, c.intoB);
        if (c.rollAHasSausage) {
            EXPECT_EQ(rollA->GatStateSausage(), 5) << "kept the first sausage";
        }
        const bool placed = c.intoB || (c.intoA && !c.rollAHasSausage);
        EXPECT_EQ(static_cast<bool>(ref), !placed) << "used up when placed";
        EXPECT_EQ(slot->Busy(), !placed) << "slot freed when placed";
        if (!placed) ExpectAt(ref.get(), kSlot, "back in its slot");
    }
}

TEST_F(DropOnCounter, ARollTheFingerHasLeftDoesNotTakeTheDrop) {
    Build();
    GameObject* sausage = Sausage();
    w->Down(kSlot.x, kSlot.y);
    w->Frame();
    w->Move(kRollA.x, kRollA.y);
    w->Frame();
    EXPECT_TRUE(rollA->MouseEnter);
    w->Move(kEmpty.x, kEmpty.y);
    w->Frame();
    w->Up(kEmpty.x, kEmpty.y);
    w->Frame();
    EXPECT_FALSE(rollA->isSausage);
    ExpectAt(sausage, kSlot, "back in its slot");
}

TEST_F(DropOnCounter, DropCarriesTheCookingStatePlusOne) {
    grills = true;
    Build();
    Sausage()->GetComponent<ChangeColorObj>()->currentState = 2;  // ready
    Drag(kSlot, kRollB);
    EXPECT_EQ(rollB->GatStateSausage(), 3);

    // An ingredient that does not grill counts as state 0.
    grills = false;
    Fresh();
    Build();
    Sausage();
    Drag(kSlot, kRollB);
    EXPECT_EQ(rollB->GatStateSausage(), 1);
}

// Two taps inside the window, or one press held across the window's end, make
// a release that placed nothing a double tap: the ingredient goes into the first
// roll (in tag order) that lacks it, wherever the finger is.
TEST_F(DropOnCounter, DoubleTapPlacesIntoTheFirstRollLackingIt) {
    struct Case {
        const char* name;
        bool twoTaps;
        int heldFrames;  // of the single press
        bool rollAFull;
    };
    for (Case c : {Case{"two quick taps", true, 0, false}, Case{"two quick taps, first roll full", true, 0, true},
                   Case{"press held across the window", false, 30, false},
                   Case{"press held across two windows", false, 50, true}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        grills = true;
        Build();
        if (c.rollAFull) rollA->NewState(StatesContainer::Sausage, nullptr, 5);
        GameObject* sausage = Sausage();
        sausage->GetComponent<ChangeColorObj>()->currentState = 1;
        sausage->GetComponent<ChangeColorObj>()->Pause = true;
        engine::ObjRef ref = sausage->ref();
        if (c.twoTaps) {
            Tap(kSlot);
            EXPECT_TRUE(ref) << "one tap places nothing";
            w->Frames(5, kFrame);
            Tap(kSlot);
        } else {
            Drag(kSlot, kEmpty, c.heldFrames);
        }
        Container* target = c.rollAFull ? rollB : rollA;
        Container* other = c.rollAFull ? rollA : rollB;
        EXPECT_EQ(target->GatStateSausage(), 2);
        EXPECT_EQ(other->GatStateSausage(), c.rollAFull ? 5 : -1);
        EXPECT_FALSE(ref);
        EXPECT_FALSE(slot->Busy());
    }
}

TEST_F(DropOnCounter, TapsTooFarApartAreNoDoubleTap) {
    Build();
    GameObject* sausage = Sausage();
    Tap(kSlot);
    w->Frames(30, kFrame);  // half a second
    Tap(kSlot);
    EXPECT_FALSE(rollA->isSausage);
    EXPECT_FALSE(rollB->isSausage);
    ExpectAt(sausage, kSlot, "still in its slot");
}

// The window keeps counting while the game is paused.
TEST_F(DropOnCounter, DoubleTapWindowRunsOnDuringThePause) {
    Build();
    Sausage();
    Tap(kSlot);
    w->world.Broadcast("OnPauseGame");
    w->Frames(30, kFrame);
    w->world.Broadcast("OnResumeGame");
    Tap(kSlot);
    EXPECT_FALSE(rollA->isSausage);
}

// Over the trash can a double tap places nothing: the release throws the
// sausage away instead. The drop runs first whichever order the two
// handlers were added in.
TEST_F(DropOnCounter, DoubleTapOverTheTrashPlacesNothing) {
    for (bool trashBeforeDrop : {false, true}) {
        SCOPED_TRACE(trashBeforeDrop ? "throw-away handler added first" : "drop handler added first");
        Fresh();
        trashFirst = trashBeforeDrop;
        Build();
        engine::ObjRef ref = Sausage()->ref();
        Drag(kSlot, kTrash, 30);  // held across the window: the release counts as a double tap
        EXPECT_FALSE(rollA->isSausage);
        EXPECT_FALSE(rollB->isSausage);
        EXPECT_FALSE(ref) << "thrown away";
        EXPECT_FALSE(slot->Busy());
        EXPECT_EQ(OnTouchEvents::BufferMouseExit(), nullptr);
    }
}

// Passing over the trash can leaves it stored as the last entered target; once
// the finger is off it, a double tap places again.
TEST_F(DropOnCounter, DoubleTapWorksAgainOnceTheFingerLeftTheTrash) {
    Build();
    GameObject* sausage = Sausage();
    w->Down(kSlot.x, kSlot.y);
    w->Frame();
    w->Move(kTrash.x, kTrash.y);
    w->Frame();
    w->Move(kEmpty.x, kEmpty.y);
    w->Frames(30, kFrame);
    EXPECT_EQ(OnTouchEvents::BufferMouseExit(), static_cast<IBaseMouseExit*>(trash));
    EXPECT_FALSE(trash->IsMouseEnter);
    engine::ObjRef ref = sausage->ref();
    w->Up(kEmpty.x, kEmpty.y);
    w->Frame();
    EXPECT_TRUE(rollA->isSausage);
    EXPECT_FALSE(ref);
}

TEST_F(DropOnCounter, BottleAddsItsSauceToTheRollUnderTheFingerAndGoesHome) {
    Build();
    GameObject* holder = w->world.CreateObject("KetchupParent");
    holder->localPosition = {-480, -200, 10};
    GameObject* bottle = w->Box("Ketchup", {0, 0, 0}, {50, 110});
    bottle->SetParent(holder, false);
    bottle->localPosition = {38, 0, 0};
    bottle->AddComponent<MoveComponent>()->type = TypeMove::Specii;
    auto* drop = bottle->AddComponent<FindContainer>();
    drop->NewState = StatesContainer::Ketchup;
    drop->FindTagName = {"Roll", "Button"};
    bottle->AddComponent<Ketchup>();
    w->Frame();
    const Vec3 home = bottle->position();

    Drag(home, kRollB);
    EXPECT_TRUE(rollB->isKetchup);
    EXPECT_FALSE(rollA->isKetchup);
    ExpectAt(bottle, home, "back home");
    EXPECT_EQ(bottle->rotation(), engine::Quat::Identity());
    EXPECT_FALSE(bottle->isDestroying()) << "a bottle is never used up";

    // Sauces are never placed by a double tap.
    Tap(home);
    w->Frames(2, kFrame);
    Drag(home, kEmpty, 30);
    EXPECT_FALSE(rollA->isKetchup);
}

TEST_F(DropOnCounter, ReleaseDuringThePauseDropsNothing) {
    Build();
    GameObject* sausage = Sausage();
    w->Down(kSlot.x, kSlot.y);
    w->Frame();
    w->Move(kRollA.x, kRollA.y);
    w->Frame();
    w->world.Broadcast("OnPauseGame");
    w->Up(kRollA.x, kRollA.y);
    w->Frame();
    EXPECT_FALSE(rollA->isSausage);
    EXPECT_TRUE(slot->Busy());
    EXPECT_FALSE(sausage->isDestroying());
}

// The scene's bottles: holders at the corners, and the bottle sauces the roll
// it is released over.
TEST_F(DropOnCounter, BottlePiecesSauceTheRollUnderTheFinger) {
    Build();
    GameObject* ketchupHolder = prefabs_tools::MakeKetchup(w->world, {-480, -200, 10});
    GameObject* mustardHolder = prefabs_tools::MakeGorchica(w->world, {480, -200, 10});
    w->Frame();
    EXPECT_EQ(ketchupHolder->position(), (Vec3{-640, -200, 10}));
    EXPECT_EQ(mustardHolder->position(), (Vec3{640, -200, 10}));
    GameObject* ketchup = w->world.FindWithTag("Ketchup");
    GameObject* mustard = w->world.FindWithTag("Gorchica");
    ASSERT_TRUE(ketchup && mustard);
    EXPECT_EQ(ketchup->parent(), ketchupHolder);
    EXPECT_EQ(ketchupHolder->tag, "KetchupParent");
    EXPECT_EQ(mustardHolder->tag, "GorchicaParent");

    Drag(ketchup->position(), kRollA);
    Drag(mustard->position(), kRollB);
    EXPECT_TRUE(rollA->isKetchup);
    EXPECT_FALSE(rollA->isGorchica);
    EXPECT_TRUE(rollB->isGorchica);
    EXPECT_EQ(ketchup->position(), (Vec3{-640 + 38, -200, 10}));
    EXPECT_EQ(mustard->position(), (Vec3{640 - 38, -200, 10}));

    // The layout's message puts them back at the corners of a wider screen.
    w->world.SetScreenSize(1600, 720);
    w->world.Broadcast("SetPosition");
    EXPECT_EQ(ketchupHolder->position().x, -800);
    EXPECT_EQ(mustardHolder->position().x, 800);

    // A level without ketchup removes the bottle; its stand goes too.
    ASSERT_NE(ketchupHolder->FindChild("Stand"), nullptr);
    w->world.Destroy(ketchup);
    w->Frame();
    EXPECT_EQ(ketchupHolder->FindChild("Stand"), nullptr);
    EXPECT_NE(mustardHolder->FindChild("Stand"), nullptr);
}
