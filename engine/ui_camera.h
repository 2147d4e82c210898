// The camera of the retained widgets (windows, level grids, list entries) and
// its layer test. Put UICamera on the camera object that draws the widgets'
// layer; IsValidTouchLayer(world, screen) then tells whether a press at a
// screen point may go to the world below, that is, whether it hits nothing on
// the layer named "UI" under that camera.
//
//   auto* cam = o->AddComponent<engine::Camera>();  // depth above the world's
//   o->AddComponent<engine::UICamera>();
//   if (!engine::IsValidTouchLayer(world(), world().pointerScreen())) return;
#pragma once
#include <string_view>

#include "engine/math.h"
#include "engine/render.h"

namespace engine {

class World;

class UICamera : public Behaviour {
public:
    UICamera() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}

    // The first live, enabled UI camera of the world with a camera beside it, or none.
    static Camera* Find(const World& world);
};

// Whether the UI camera's ray through `screen` hits a collider on the layer
// named `layer`. False when there is no UI camera or no such layer.
bool UIHitsLayer(const World& world, Vec2 screen, std::string_view layer = "UI");

// The touch filter of the buttons under the windows: true only when a UI
// camera exists and nothing on the "UI" layer lies under the point.
bool IsValidTouchLayer(const World& world, Vec2 screen);

}  // namespace engine
