/*
 * A press arms the button; the release disarms it and raises onClick only if it is enabled, hit
 * again and not dragged.
 */
#include "engine/ui_button.h"

#include "engine/ui_drag.h"
#include "engine/world.h"

namespace engine {

void UIButton::OnPointerDown() { down_ = true; }

void UIButton::OnPointerUp() {
    if (!down_) return;
    down_ = false;
    if (!isEnabled) return;
    const GameObject* under = world().HitTest(world().pointerScreen());
    if (!under || !under->IsChildOf(&gameObject())) return;  // let go elsewhere
    if (DraggedAbove(gameObject())) return;
    onClick.Raise();
}

}  // namespace engine
