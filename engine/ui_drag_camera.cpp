/*
 * Turns screen drags into clamped moves of the referenced camera object, in its local coordinates.
 */
#include "engine/ui_drag_camera.h"

#include <algorithm>

#include "engine/render.h"
#include "engine/world.h"

namespace engine {

void UIDragCamera::MoveTo(float x, float y) {
    GameObject* c = camera.get();
    if (!c) return;
    Vec3 p = c->localPosition;
    // Sorting the two bounds meets std::clamp's demand that low not exceed high, whichever way
    // round they were set.
    if (horizontal) p.x = std::clamp(x, std::min(minX, maxX), std::max(minX, maxX));
    if (vertical) p.y = std::clamp(y, std::min(minY, maxY), std::max(minY, maxY));
    c->localPosition = p;
}

void UIDragCamera::Move(Vec2 screenDelta) {
    GameObject* c = camera.get();
    if (!c) return;
    const auto* cam = c->GetComponent<Camera>();
    const float units = cam && cam->pixelHeight() > 0
                            ? 2 * cam->orthographicSize / static_cast<float>(cam->pixelHeight())
                            : 1.0f;
    const Vec3 before = c->localPosition;
    // The map moves with the finger, so the camera moves against it.
    MoveTo(before.x - screenDelta.x * units, before.y - screenDelta.y * units);
    // No change means the bounds absorbed the step or no axis is enabled, so the glide ends here.
    if (c->localPosition == before) glide.Stop();
}

}  // namespace engine
