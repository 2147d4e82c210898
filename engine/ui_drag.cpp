#include "engine/ui_drag.h"

#include <cmath>

#include "engine/render.h"
#include "engine/world.h"

namespace engine {

void DragMomentum::Track(Vec2 delta, float dt) {
    if (dt <= 0) return;
    const Vec2 v = delta * (1.0f / dt);
    // Smoothed over a few frames, so one jittery frame does not fling the view.
    velocity = velocity * 0.4f + v * 0.6f;
}

Vec2 DragMomentum::Coast(float dt) {
    if (!moving() || dt <= 0) return {};
    const Vec2 step = velocity * dt;
    velocity = velocity * std::exp(-damping * dt);
    if (std::hypot(velocity.x, velocity.y) < stopSpeed) velocity = {};
    return step;
}

void UIDragSource::OnUpdate() {
    World& w = world();
    const GameObject* pressed = w.pressed();
    const bool mine = w.pointerHeld() && pressed && pressed->IsChildOf(&gameObject());
    const Vec2 p = w.pointerScreen();
    if (mine) {
        if (!tracking_) {  // a new press
            tracking_ = true;
            dragged_ = false;
            start_ = last_ = p;
            glide.Stop();
            return;
        }
        const Vec2 delta = p - last_;
        if (!dragged_ && std::hypot(p.x - start_.x, p.y - start_.y) >= dragThreshold) {
            dragged_ = true;
            Move(p - start_);  // the part moved before the drag was known
            last_ = p;
            return;
        }
        if (dragged_) {
            glide.Track(delta, w.clock().unscaledDeltaTime);
            if (delta.x != 0 || delta.y != 0) Move(delta);
        }
        last_ = p;
        return;
    }
    if (tracking_) {  // the finger was lifted
        // The release was routed before this step, so its handlers have seen the drag.
        tracking_ = false;
        if (!dragged_ || !momentum) glide.Stop();
        dragged_ = false;
        Settle();
        return;
    }
    if (!glide.moving()) return;
    const Vec2 step = glide.Coast(w.clock().unscaledDeltaTime);
    Move(step);
    if (!glide.moving()) Settle();
}

bool DraggedAbove(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        for (const auto& b : p->behaviours())
            if (auto* d = dynamic_cast<const UIDragSource*>(b.get()); d && d->enabled && d->draggedThisPress())
                return true;
    return false;
}

float UnitsPerPixel(const GameObject& o) {
    const World& w = o.world();
    const Camera* cam = nullptr;
    for (const Camera* c : w.CamerasByDepth())
        if (c->cullingMask & World::LayerBit(o.layer)) cam = c;  // the one drawn last
    if (!cam) cam = w.mainCamera();
    if (!cam || cam->pixelHeight() <= 0) return 1;
    return 2 * cam->orthographicSize / static_cast<float>(cam->pixelHeight());
}

}  // namespace engine
