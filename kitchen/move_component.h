// Moves whatever the player holds with a finger: ingredients and food items
// keep the point where they were grabbed, sauce bottles hang above the finger
// and go home on release, drinks are held by their upper right corner and go
// back to their tray on release. While held the object sits at the camera's
// depth, in front of everything and outside the pointer's hit test.
#pragma once
#include <string>

#include "core/vocabulary.h"
#include "engine/math.h"
#include "engine/render.h"
#include "kitchen/on_pause.h"

class MoveComponent : public OnPause, public IBaseMouseUp {
public:
    using TypeMove = ::TypeMove;

    TypeMove type = TypeMove::Component;
    bool ClickDown = false;
    engine::Vec2 oldPosition{0, 0};  // grab offset: object minus pointer, at the press
    engine::Vec3 StartPosition{0, 0, 0};
    int DeltaY = 90;
    float Zz = -21;
    std::string FindCollectionsTagName = "CocaCollas";

    void OnStart() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void update() override;

    // A bottle's home is where it stands now (called after it was placed).
    void SetStartPosition();

    // The world point under the pointer (origin of the main camera's ray);
    // false when the scene has no main camera.
    static bool PointerPoint(const engine::World& world, engine::Vec3& point);

private:
    // The camera of the current drag, taken at the press so that following the
    // finger does not search the scene every frame.
    engine::Ref<engine::Camera> camera_;
    engine::Camera* DragCamera();
};
