/*
 * Keeps the holder at its screen corner and tips the bottle while it is held. Both the start and
 * the "SetPosition" message lead to SetPosition, which moves the holder first and then updates the
 * home kept by the bottle's MoveComponent. While paused, presses and releases leave the rotation
 * alone.
 */
#include "kitchen/sauce_bottle.h"

#include "engine/render.h"
#include "engine/world.h"
#include "kitchen/move_component.h"

bool SauceBottle::OnMessage(std::string_view name) {
    if (name == "SetPosition") {
        SetPosition();
        return true;
    }
    return OnPause::OnMessage(name);
}

void SauceBottle::SetPosition() {
    engine::GameObject& bottle = gameObject();
    engine::GameObject* holder = bottle.parent();
    engine::Camera* cam = world().mainCamera();
    // Stays zero without a holder or camera, so a held bottle's home is then unchanged.
    engine::Vec3 moved{0, 0, 0};
    if (holder && cam) {
        const float x = cam->ScreenToWorldPoint({CornerX(), 0, 0}).x;
        const engine::Vec3 p = holder->position();
        holder->SetPosition({x, p.y, p.z});
        moved = holder->position() - p;
    }
    auto* move = bottle.GetComponent<MoveComponent>();
    if (!move) return;
    // A held bottle hangs at the finger, which is no home: its home moves with
    // the holder instead.
    if (move->ClickDown) move->StartPosition = move->StartPosition + moved;
    else move->SetStartPosition();
}

void SauceBottle::OnPointerDown() {
    if (paused) return;
    // Tipped over: (x, y, 180, w) of the current rotation, normalised.
    const engine::Quat q = gameObject().rotation();
    // From the identity rotation, (0, 0, 180, 1) normalises to a turn of about 179.4 degrees
    // around z.
    gameObject().SetRotation(engine::Quat{q.x, q.y, 180, q.w}.Normalized());
}

void SauceBottle::OnPointerUp() {
    if (paused) return;
    gameObject().SetRotation(engine::Quat::Identity());
}

void SauceBottle::OnDestroyed() {
    if (engine::GameObject* holder = gameObject().parent())
        if (engine::GameObject* stand = holder->FindChild("Stand")) world().Destroy(stand);
}
