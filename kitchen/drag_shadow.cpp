/*
 * Places and sizes the shadow from the world rectangle of the pressed object, and hides it unless
 * that object has a collider and a MoveComponent with ClickDown set.
 */
#include "kitchen/drag_shadow.h"

#include "engine/render.h"
#include "engine/world.h"
#include "kitchen/move_component.h"

void DragShadow::Follow() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    engine::GameObject* held = world().pressed();
    auto* move = held ? held->GetComponent<MoveComponent>() : nullptr;
    auto* area = held ? held->GetComponent<engine::Collider>() : nullptr;
    if (!move || !move->ClickDown || !area) {
        renderer->visible = false;
        return;
    }
    // The held object sits at the camera's depth; the shadow goes just behind it.
    const engine::Rect r = area->WorldRect();
    const engine::Vec3 p = held->position();
    engine::GameObject& self = gameObject();
    self.SetPosition({r.x + r.width / 2, r.y + gap, p.z + 0.5f});
    // With the defaults, a held object 200 wide gives 200 * 0.9 / 100 = 1.8. A pictureWidth of
    // zero or less gives scale 1 instead of a division by zero.
    const float sx = pictureWidth > 0 ? r.width * widthShare / pictureWidth : 1;
    self.localScale = {sx, 1, 1};
    renderer->visible = true;
}
