/*
 * Places, tips and rights a sauce bottle for Ketchup and Gorchica alike, then wires Ketchup's own
 * events to those helpers with screen x 0.
 */
#include "kitchen/ketchup.h"

#include "engine/render.h"
#include "engine/world.h"
#include "kitchen/move_component.h"

namespace sauce_bottle {

void PlaceAtCorner(engine::GameObject& bottle, float screenX) {
    engine::GameObject* holder = bottle.parent();
    engine::Camera* cam = bottle.world().mainCamera();
    if (holder && cam) {
        const float x = cam->ScreenToWorldPoint({screenX, 0, 0}).x;
        const engine::Vec3 p = holder->position();
        holder->SetPosition({x, p.y, p.z});
    }
    // The bottle hangs under the holder, so its home is recorded only after the holder has moved;
    // the other order would send it back to the old spot on release.
    if (auto* move = bottle.GetComponent<MoveComponent>()) move->SetStartPosition();
}

void TipOver(engine::GameObject& bottle) {
    const engine::Quat q = bottle.rotation();
    // From an upright (0, 0, 0, 1) this normalizes to about (0, 0, 1, 0.0056), nearly a half turn
    // about z.
    bottle.SetRotation(engine::Quat{q.x, q.y, 180, q.w}.Normalized());
}

void Upright(engine::GameObject& bottle) { bottle.SetRotation(engine::Quat::Identity()); }

void RemoveStand(engine::GameObject& bottle) {
    // The stand is the holder's child, not the bottle's, so it has to be destroyed separately.
    if (engine::GameObject* holder = bottle.parent())
        if (engine::GameObject* stand = holder->FindChild("Stand")) bottle.world().Destroy(stand);
}

}  // namespace sauce_bottle

void Ketchup::OnStart() { SetPosition(); }

bool Ketchup::OnMessage(std::string_view name) {
    if (name == "SetPosition") {
        SetPosition();
        return true;
    }
    return OnPause::OnMessage(name);
}

void Ketchup::OnDestroyed() { sauce_bottle::RemoveStand(gameObject()); }

void Ketchup::SetPosition() { sauce_bottle::PlaceAtCorner(gameObject(), 0); }

void Ketchup::OnPointerDown() {
    if (paused) return;
    sauce_bottle::TipOver(gameObject());
}

void Ketchup::OnPointerUp() {
    if (paused) return;
    sauce_bottle::Upright(gameObject());
}
