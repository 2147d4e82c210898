/*
 * Moves objects over time from a list of records that Tick steps in starting order. Every starter
 * goes through Start, which appends a record; Tick skips finished, newborn and paused ones, fires
 * delayed calls itself and hands the rest to Advance, which turns elapsed time into a curve
 * position and shifts or sets the object. Stopping only marks a record done, and marked records
 * are erased after the loop, so indices stay valid while a callback starts or stops tweens.
 */
#include "engine/tween.h"

#include <algorithm>
#include <numbers>

#include "engine/world.h"

namespace engine {

float Ease(EaseType curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case EaseType::Linear: return t;
        case EaseType::EaseInQuad: return t * t;
        case EaseType::EaseOutQuad: return 1 - (1 - t) * (1 - t);
        case EaseType::EaseInCubic: return t * t * t;
        case EaseType::EaseOutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
    }
    return t;
}

float PunchCurve(float t) {
    if (t <= 0 || t >= 1) return 0;
    // Three half-waves under a falling envelope: about 0.83 at t = 1/6, -0.5 at t = 1/2 and 0.17
    // at t = 5/6.
    return (1 - t) * std::sin(t * 3 * std::numbers::pi_v<float>);
}

TweenId Tweens::Start(GameObject& object, Kind kind, Vec3 amount, float time, EaseType ease, float delay, Axes axes) {
    Tween tw;
    tw.id = nextId_++;
    tw.object = object.ref();
    tw.kind = kind;
    tw.ease = ease;
    tw.axes = axes;
    tw.amount = amount;
    tw.time = std::max(0.0f, time);
    tw.delay = std::max(0.0f, delay);
    tw.bornFrame = object.world().clock().frameCount;
    tweens_.push_back(std::move(tw));
    return {tweens_.back().id};
}

TweenId Tweens::MoveBy(GameObject& object, Vec3 by, float time, EaseType ease, float delay) {
    return Start(object, Kind::By, by, time, ease, delay, AxesXYZ);
}

TweenId Tweens::MoveTo(GameObject& object, Vec3 to, float time, EaseType ease, float delay, Axes axes) {
    return Start(object, Kind::To, to, time, ease, delay, axes);
}

TweenId Tweens::PunchPosition(GameObject& object, Vec3 amount, float time, float delay) {
    return Start(object, Kind::Punch, amount, time, EaseType::Linear, delay, AxesXYZ);
}

TweenId Tweens::Invoke(GameObject& object, float delay, std::function<void()> fn) {
    TweenId id = Start(object, Kind::Call, {}, 0, EaseType::Linear, delay, AxesXYZ);
    tweens_.back().call = std::move(fn);
    return id;
}

void Tweens::Stop(TweenId id) {
    for (Tween& tw : tweens_)
        if (tw.id == id.value) tw.done = true;
}

void Tweens::StopAll(const GameObject& object) {
    for (Tween& tw : tweens_)
        if (tw.object == object.ref()) tw.done = true;
}

bool Tweens::Running(TweenId id) const {
    // A tween whose object is gone counts as not running even before Tick marks it done.
    for (const Tween& tw : tweens_)
        if (tw.id == id.value) return !tw.done && tw.object;
    return false;
}

std::size_t Tweens::RunningCount(const GameObject& object) const {
    std::size_t n = 0;
    for (const Tween& tw : tweens_)
        if (!tw.done && tw.object == object.ref()) ++n;
    return n;
}

void Tweens::SetPaused(const GameObject& object, bool paused) {
    // Removing the object's entry first keeps it listed at most once, so one unpause is enough
    // however often it was paused; dead references go too.
    std::erase_if(paused_, [&](const ObjRef& r) { return !r || r == object.ref(); });
    if (paused) paused_.push_back(object.ref());
}

bool Tweens::IsPaused(const GameObject& object) const {
    return std::find(paused_.begin(), paused_.end(), object.ref()) != paused_.end();
}

bool Tweens::Advance(Tween& tw, float dt) {
    const float before = tw.elapsed;
    tw.elapsed += dt;
    if (tw.elapsed < tw.delay) return false;
    GameObject& o = *tw.object.get();
    if (!tw.begun) {
        tw.begun = true;
        tw.from = o.position();
    }
    // A tween of zero time keeps this full range and makes its whole change in one step.
    float t0 = 0, t1 = 1;
    if (tw.time > 0) {
        // Clamping makes the frame that crosses the delay count only its later part: with delay
        // 0.5 and time 2, elapsed going from 0.4 to 0.6 gives t0 = 0 and t1 = 0.05.
        t0 = std::clamp((before - tw.delay) / tw.time, 0.0f, 1.0f);
        t1 = std::clamp((tw.elapsed - tw.delay) / tw.time, 0.0f, 1.0f);
    }
    switch (tw.kind) {
        // Adding only the curve's rise since the last step keeps what other tweens did to the
        // position; the steps sum to the full amount.
        case Kind::By: o.Translate(tw.amount * (Ease(tw.ease, t1) - Ease(tw.ease, t0))); break;
        case Kind::Punch: o.Translate(tw.amount * (PunchCurve(t1) - PunchCurve(t0))); break;
        case Kind::To: {
            const float k = Ease(tw.ease, t1);
            Vec3 p = o.position();
            // At the end the target is assigned directly, since the interpolated sum can miss it
            // by rounding.
            if (tw.axes & AxisX) p.x = t1 >= 1 ? tw.amount.x : tw.from.x + (tw.amount.x - tw.from.x) * k;
            if (tw.axes & AxisY) p.y = t1 >= 1 ? tw.amount.y : tw.from.y + (tw.amount.y - tw.from.y) * k;
            if (tw.axes & AxisZ) p.z = t1 >= 1 ? tw.amount.z : tw.from.z + (tw.amount.z - tw.from.z) * k;
            o.SetPosition(p);
            break;
        }
        case Kind::Call: break;
    }
    return t1 >= 1;
}

void Tweens::Tick(float dt, std::uint64_t frame) {
    if (ticking_) return;
    ticking_ = true;
    std::erase_if(paused_, [](const ObjRef& r) { return !r; });
    // The list may grow while a call runs: index it, never hold an entry across a call.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tw = tweens_[i];
        if (tw.done || tw.bornFrame == frame) continue;
        GameObject* o = tw.object.get();
        if (!o) {
            tw.done = true;  // its object is gone: end without touching it
            continue;
        }
        if (IsPaused(*o)) continue;
        if (tw.kind == Kind::Call) {
            tw.elapsed += dt;
            if (tw.elapsed < tw.delay) continue;
            // Marked done and moved out before it runs, because fn may start a tween, which can
            // reallocate tweens_ and leave tw dangling.
            tw.done = true;
            std::function<void()> fn = std::move(tw.call);
            if (fn) fn();
            continue;
        }
        if (Advance(tw, dt)) tw.done = true;
    }
    std::erase_if(tweens_, [](const Tween& tw) { return tw.done; });
    ticking_ = false;
}

}  // namespace engine
