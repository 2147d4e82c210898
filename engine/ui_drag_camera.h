// The map's drag handler: a drag on its object (the map's backdrop and
// everything below it) moves a camera the other way, within bounds, with
// momentum, so the map follows the finger. Drag() does the same for a given
// number of pixels (the map's arrow buttons).
//
//   auto* drag = map->AddComponent<engine::UIDragCamera>();
//   drag->camera = mainCamera->gameObject().ref();
//   drag->minX = -600; drag->maxX = 600;   // where the camera's x may go
#pragma once
#include "engine/math.h"
#include "engine/ui_drag.h"

namespace engine {

class UIDragCamera : public UIDragSource {
public:
    ObjRef camera;          // the camera's object; it must have a Camera
    bool horizontal = true;
    bool vertical = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;

    // Moves the camera as a finger drag of `screenDelta` pixels would.
    void Drag(Vec2 screenDelta) { Move(screenDelta); }
    // Puts the camera at `x`, `y` (clamped to the bounds).
    void MoveTo(float x, float y);

protected:
    void Move(Vec2 screenDelta) override;
};

}  // namespace engine
