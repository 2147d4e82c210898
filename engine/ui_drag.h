// The finger drag shared by the scroll view and the map's drag handler: a
// press on the source's object (or anything below it) that moves further than
// a few pixels becomes a drag; what it moves keeps gliding after the release
// and slows down (momentum). A drag is no click: buttons below a drag source
// ask DraggedAbove() before they act on a release.
//
// A source polls the pointer in its per-frame step; while no press is held and
// nothing glides it returns at once, so a still screen costs nothing.
//
//   class MyScroller : public engine::UIDragSource {
//       void Move(engine::Vec2 screenDelta) override { ... move by the delta ... }
//   };
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Camera;

// Velocity of a drag, followed while the finger moves and run down after.
struct DragMomentum {
    Vec2 velocity;          // screen pixels per second
    float damping = 6.0f;   // the glide loses this share of its speed per second (exponentially)
    float stopSpeed = 5.0f; // below this the glide stops

    // A finger move of `delta` pixels in `dt` seconds; smoothed.
    void Track(Vec2 delta, float dt);
    // The glide of the next `dt` seconds after the release; zero once stopped.
    Vec2 Coast(float dt);
    bool moving() const { return velocity.x != 0 || velocity.y != 0; }
    void Stop() { velocity = {}; }
};

class UIDragSource : public Behaviour {
public:
    // Pixels a press must move to become a drag.
    float dragThreshold = 10;
    bool momentum = true;
    DragMomentum glide;

    // The current press became a drag; set until the frame its release was
    // routed (the release handlers below still see it).
    bool draggedThisPress() const { return dragged_; }
    bool dragging() const { return tracking_ && dragged_; }

    void OnUpdate() override;

protected:
    // Moves what the source moves by a drag of `screenDelta` pixels (the finger's
    // motion, or the glide after it).
    virtual void Move(Vec2 screenDelta) = 0;
    // Called once the finger is lifted and once the glide has stopped.
    virtual void Settle() {}

private:
    bool tracking_ = false;
    bool dragged_ = false;
    Vec2 start_;
    Vec2 last_;
};

// Whether a drag source on the object or one of its parents turned the
// current press into a drag.
bool DraggedAbove(const GameObject& o);

// World units per screen pixel of the camera that draws `o`'s layer (the main
// camera when none does); 1 when there is no camera.
float UnitsPerPixel(const GameObject& o);

}  // namespace engine
