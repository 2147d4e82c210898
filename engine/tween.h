// Tweens: move an object by or to a point over a time with an easing curve,
// after a delay; punch its position; call something later. The World owns one
// Tweens and ticks it every frame after the per-frame steps, before the late
// steps, with the scaled frame time.
//
// Rules:
// - A tween belongs to the object it moves (a delayed call to the object it is
//   given). When that object is destroyed the tween ends without touching it.
// - Pause: a tween stops while its object is paused with SetPaused(object, true)
//   and goes on where it stopped after SetPaused(object, false). A pause-aware
//   behaviour calls it from its own pause and resume handlers. Tweens started on
//   a paused object wait too. A time scale of 0 stops every tween as well.
// - A tween started during a frame moves from the next frame's tick on (one
//   started between frames moves in the next frame).
// - Tweens tick in the order they were started. Moves by and punches add their
//   change to the position, so several of them on one object combine (a rise
//   and a drift at once); a move to sets the coordinates it moves, so on those
//   coordinates it wins over anything started before it.
// - Positions are world positions.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

// Easing curves over t in [0, 1]: Ease(curve, 0) = 0 and Ease(curve, 1) = 1.
enum class EaseType {
    Linear,
    EaseInQuad,    // starts slow
    EaseOutQuad,   // quadratic ease-out: starts fast, slows to the end
    EaseInCubic,   // cubic ease-in: starts slower still, fastest at the end
    EaseOutCubic,
};
float Ease(EaseType curve, float t);
// The punch's shape: a shake that starts upwards, swings three times smaller
// each time and is back at 0 at t = 1.
float PunchCurve(float t);

// Which coordinates a move to changes.
enum Axes : std::uint8_t { AxisX = 1, AxisY = 2, AxisZ = 4, AxesXY = 3, AxesXYZ = 7 };

// A started tween or delayed call; 0 is none. Ids are never reused.
struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

class Tweens {
public:
    // Moves the object by `by` over `time` seconds after `delay` seconds.
    TweenId MoveBy(GameObject& object, Vec3 by, float time, EaseType ease = EaseType::Linear, float delay = 0);
    // Moves the chosen coordinates of the object to `to`, from where they are
    // when the delay has passed.
    TweenId MoveTo(GameObject& object, Vec3 to, float time, EaseType ease = EaseType::Linear, float delay = 0,
                   Axes axes = AxesXYZ);
    // Shakes the position by up to `amount` and brings it back over `time`.
    TweenId PunchPosition(GameObject& object, Vec3 amount, float time, float delay = 0);
    // Calls `fn` after `delay` seconds unless the object is gone by then; it
    // pauses with the object like a tween. Since it never runs once the object
    // is gone, `fn` may capture the object's own behaviours.
    TweenId Invoke(GameObject& object, float delay, std::function<void()> fn);

    void Stop(TweenId id);
    void StopAll(const GameObject& object);
    bool Running(TweenId id) const;
    std::size_t RunningCount(const GameObject& object) const;

    void SetPaused(const GameObject& object, bool paused);
    bool IsPaused(const GameObject& object) const;

    // For the World: advances every tween by the frame's scaled time.
    void Tick(float dt, std::uint64_t frame);

private:
    enum class Kind : std::uint8_t { By, To, Punch, Call };
    struct Tween {
        std::uint64_t id = 0;
        ObjRef object;
        Kind kind = Kind::By;
        EaseType ease = EaseType::Linear;
        std::uint8_t axes = AxesXYZ;
        bool begun = false;  // the delay has passed (a move to has its start)
        bool done = false;
        Vec3 amount;  // by: the distance; to: the target; punch: the amplitude
        Vec3 from;    // to: the start, taken when the delay has passed
        float time = 0;
        float delay = 0;
        float elapsed = 0;
        std::uint64_t bornFrame = 0;
        std::function<void()> call;
    };
    TweenId Start(GameObject& object, Kind kind, Vec3 amount, float time, EaseType ease, float delay, Axes axes);
    bool Advance(Tween& tw, float dt);  // true when the tween has finished

    std::vector<Tween> tweens_;  // in order of starting
    std::vector<ObjRef> paused_;
    std::uint64_t nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
