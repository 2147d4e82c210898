/*
 * Finds the first usable camera carrying an enabled UICamera and hit-tests a single layer through
 * it.
 */
#include "engine/ui_camera.h"

#include <vector>

#include "engine/world.h"

namespace engine {

Camera* UICamera::Find(const World& world) {
    for (Camera* c : world.Cameras()) {
        const GameObject& o = c->gameObject();
        if (!c->enabled || o.isDestroying() || !o.activeInHierarchy()) continue;
        if (auto* ui = o.GetComponent<UICamera>(); ui && ui->enabled) return c;
    }
    return nullptr;
}

bool UIHitsLayer(const World& world, Vec2 screen, std::string_view layer) {
    Camera* cam = UICamera::Find(world);
    const int bit = world.NameToLayer(layer);
    if (!cam || bit < 0) return false;
    return world.HitTest(*cam, screen, World::LayerBit(bit)) != nullptr;
}

bool IsValidTouchLayer(const World& world, Vec2 screen) {
    // UIHitsLayer also answers false without a UI camera, which the negation below would turn into
    // a valid touch, so that case is refused first.
    if (!UICamera::Find(world)) return false;
    return !UIHitsLayer(world, screen, "UI");
}

}  // namespace engine
