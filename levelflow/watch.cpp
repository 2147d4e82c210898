/*
 * Runs the working day from its first second to the menu that ends it. OnStart derives the hand
 * speed and blink period, then takes over the real day length. After that, update either advances
 * the time and the hands or, once time is up, hands over to TimeUp, which shuts off new customers
 * and waits for the stop points to clear. GameOut then compares the takings with the goal and asks
 * GameMenu for the matching menu. SetPosition also writes GameMenu's static button sizes, so the
 * menu's layout depends on this clock.
 */
#include "levelflow/watch.h"

#include <cmath>
#include <cstdlib>

#include "core/game_sattings.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "progress/account_controller.h"

namespace {

constexpr float kClockZ = 18.9f;

void Turn(engine::GameObject* hand, float degrees) {
    if (!hand) return;
    // Multiplying on the right turns the hand about its own z axis. Normalizing each time keeps
    // rounding errors from building up over many small turns.
    hand->localRotation = (hand->localRotation * engine::Quat::AxisAngle({0, 0, 1}, degrees)).Normalized();
}

}  // namespace

void Watch::OnStart() {
    for (engine::GameObject* child : gameObject().children())
        if (child->name == "Watch") WatchChild = child->ref();
    // Both from the scene's value, before the day's length replaces it.
    sec_int_1h = static_cast<float>(timeOut_sec / 12);
    time15Proc = static_cast<float>((timeOut_sec / 100) * 25);
    SetPosition();
    timeOut_sec = GameSattings::TimeOutLevel;
}

void Watch::SetPosition() {
    engine::Camera* cam = world().mainCamera();
    if (!cam) return;
    if (Wotch && ButtonPoint) {
        // Measured before the clock is moved to the corner below; moving it first can change the
        // distance and with it the button sizes.
        const float a = cam->WorldToScreenPoint(ButtonPoint->position()).y;
        const float b = cam->WorldToScreenPoint(gameObject().position()).y;
        GameMenu::sizeButtonGame = static_cast<int>(std::fabs(a - b));
        // Integer halves of a hundred, as the menu's buttons have always been sized.
        GameMenu::sizeButtonPause =
            GameMenu::sizeButtonGame + static_cast<int>(static_cast<float>(GameMenu::sizeButtonGame / 100) * 66.5f);
    }
    const engine::Vec3 corner = cam->ScreenPointToRayOrigin(
        {static_cast<float>(world().screenWidth()), static_cast<float>(world().screenHeight())});
    gameObject().SetPosition({corner.x, corner.y, kClockZ});
}

void Watch::update() {
    const float dt = deltaTime();
    // The lock is set only after a raise, so while nobody has subscribed the event stays pending
    // and goes out once someone does.
    if (currentTime > GameSattings::StartTimeOut && !OnStartGame.Empty() && !LockOnStartGame) {
        OnStartGame.Raise();
        LockOnStartGame = true;
    }
    if (currentTime < static_cast<float>(timeOut_sec)) {
        currentTime += dt;
        // Each clock hour is -30 degrees, and the minute hand turns twelve times as far. A scene
        // value under 12 makes the divisor 0, and the hands then stand still.
        const float hour = sec_int_1h > 0 ? dt * gr_in_1h / sec_int_1h : 0;
        Turn(HourStrelka.get(), hour);
        Turn(MinStrelka.get(), hour * 12);
    } else {
        TimeUp(dt);
    }
    Blink(dt);
}

void Watch::TimeUp(float dt) {
    // The empty list marks the first call after time is up. If no object has the tag it stays
    // empty, so this block repeats every frame.
    if (PointsStop.empty()) {
        for (engine::GameObject* p : world().FindObjectsWithTag(PointStopTagName)) PointsStop.push_back(p->ref());
        if (engine::GameObject* spawner = world().FindWithTag("GeneratePeople")) StopSpawner(*spawner);
        GameSattings::isStop = true;
    }
    if (isAnLockAllPointsStop()) {
        // Only time with all points free is added, and a point taken again pauses the sum without
        // clearing it.
        CurrTimeGameEnd += dt;
        if (CurrTimeGameEnd >= TimeOutGameEnd) GameOut();
    }
}

void Watch::Blink(float dt) {
    if (currentTime < static_cast<float>(timeOut_sec) - time15Proc) return;
    CurrentBlickTime += dt;
    if (CurrentBlickTime <= BlickTimeOut) return;
    CurrentBlickTime = 0;
    engine::GameObject* face = WatchChild.get();
    auto* r = face ? face->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r) return;
    // The two materials trade places, so WatchMaterial holds whichever one is not showing and the
    // next blink swaps them back.
    engine::MaterialRef shown = r->sharedMaterial();
    r->SetSharedMaterial(WatchMaterial);
    WatchMaterial = std::move(shown);
}

bool Watch::isAnLockAllPointsStop() const {
    for (const engine::ObjRef& ref : PointsStop) {
        const engine::GameObject* p = ref.get();
        if (!p) continue;
        bool isStopPoint = false;
        if (IsStopPointTaken(*p, isStopPoint) && isStopPoint) return false;
    }
    return true;
}

void Watch::GameOut() {
    // Sends update back to its counting branch, so the menu is not requested again on the next
    // frame. LockOnStartGame stays set, so the start event is not repeated.
    currentTime = 0;
    engine::GameObject* menuObject = world().FindWithTag("_GameMenu");
    auto* menu = menuObject ? menuObject->GetComponent<GameMenu>() : nullptr;
    if (!menu) return;
    const AccountController* account = GameSattings::AccountController();
    const int money = account ? account->Mony() : 0;
    menu->Show(money < GameSattings::LevelData().LevelSalesGoal() ? MenuType::GameOverMenu : MenuType::NextLevelMenu);
}
