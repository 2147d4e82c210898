/*
 * Drags a held object after the pointer and takes bottles and drinks home on release. A press
 * caches the camera and sets ClickDown, update() moves the object each frame while that flag is
 * up, and the release drops it. StartPosition must be set before the first release: OnStart does
 * it for a Drink, SetStartPosition for a Specii once its holder is placed.
 */
#include "kitchen/move_component.h"

#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "presentation/sample_sprite.h"

bool MoveComponent::PointerPoint(const engine::World& world, engine::Vec3& point) {
    engine::Camera* cam = world.mainCamera();
    // The point is left untouched here, so callers must test the result before they read it.
    if (!cam) return false;
    point = cam->ScreenPointToRayOrigin(world.pointerScreen());
    return true;
}

void MoveComponent::OnStart() {
    if (type != TypeMove::Drink) return;
    if (engine::GameObject* tray = world().FindWithTag(FindCollectionsTagName)) {
        const engine::Vec3 p = tray->position();
        StartPosition = {p.x, p.y, Zz};
    } else {
        // Without its tray the drink keeps the place it was made at as home,
        // rather than flying to the world origin on every release.
        const engine::Vec3 p = gameObject().position();
        StartPosition = {p.x, p.y, Zz};
        engine::Log::Warning("MoveComponent: no drink tray tagged \"" + FindCollectionsTagName + "\" for " +
                             gameObject().name);
    }
}

void MoveComponent::SetStartPosition() {
    if (type == TypeMove::Specii) StartPosition = gameObject().position();
}

engine::Camera* MoveComponent::DragCamera() {
    engine::Camera* cam = camera_.get();
    // A camera that is gone or disabled in mid-drag is replaced by the current main camera, which
    // may be null.
    if (!cam || !cam->enabled) {
        cam = world().mainCamera();
        camera_ = cam;
    }
    return cam;
}

void MoveComponent::OnPointerDown() {
    if (paused) return;
    camera_ = world().mainCamera();
    if (type == TypeMove::Component) {
        engine::Vec3 pointer;
        if (PointerPoint(world(), pointer)) {
            const engine::Vec3 p = gameObject().position();
            // With the object at (50, 20) and the pointer at (45, 18) the offset is (5, 2);
            // update() adds it, so a pointer at (100, 60) puts the object at (105, 62) and it does
            // not jump to the finger.
            oldPosition = {p.x - pointer.x, p.y - pointer.y};
        }
    }
    // It is lifted to the camera's depth by the next per-frame step, not here.
    ClickDown = true;
}

void MoveComponent::update() {
    if (!ClickDown) return;
    engine::Camera* cam = DragCamera();
    if (!cam) return;
    const engine::Vec3 pointer = cam->ScreenPointToRayOrigin(world().pointerScreen());
    const float camZ = cam->gameObject().position().z;
    float x = pointer.x, y = pointer.y;
    switch (type) {
        case TypeMove::Component:
            x += oldPosition.x;
            y += oldPosition.y;
            break;
        case TypeMove::Specii:
            y += static_cast<float>(DeltaY);
            break;
        case TypeMove::Drink:
            if (auto* sprite = gameObject().GetComponent<SampleSprite>()) {
                const engine::Vec2 size = sprite->Size();
                // Taking off half the size puts the upper right corner of a centred 40 by 60
                // sprite at the pointer: (100, 100) gives a centre of (80, 70).
                x -= size.x / 2;
                y -= size.y / 2;
            }
            break;
    }
    gameObject().SetPosition({x, y, camZ});
}

void MoveComponent::OnPointerUp() {
    if (paused) return;
    if (type == TypeMove::Specii || type == TypeMove::Drink) gameObject().SetPosition(StartPosition);
    ClickDown = false;
}
