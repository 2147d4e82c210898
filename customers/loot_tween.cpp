/*
 * Runs a list of moves on one object by adding offsets to its position. MoveBy, MoveTo and Punch
 * only queue an entry; update advances each entry, applies what changed since its last frame and
 * drops the finished ones.
 */
#include "customers/loot_tween.h"

#include <algorithm>
#include <cmath>

// Maps progress, clamped to 0 to 1, onto the curve. Halfway, at t = 0.5, Linear gives 0.5, QuadOut
// 0.75 and CubicIn 0.125.
float LootEaseValue(LootEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case LootEase::Linear: return t;
        case LootEase::QuadOut: return 1 - (1 - t) * (1 - t);
        case LootEase::CubicIn: return t * t * t;
    }
    return t;
}

void LootTween::MoveBy(engine::Vec3 delta, float time, float delay, LootEase ease) {
    moves_.push_back({Kind::By, delta, time, delay, ease});
}

void LootTween::MoveTo(engine::Vec3 target, float time, float delay, LootEase ease) {
    moves_.push_back({Kind::To, target, time, delay, ease});
}

void LootTween::Punch(engine::Vec3 amount, float time, float delay) {
    moves_.push_back({Kind::Punch, amount, time, delay, LootEase::Linear});
}

void LootTween::update() {
    const float dt = deltaTime();
    engine::GameObject& self = gameObject();
    for (Move& m : moves_) {
        if (m.delay > 0) {
            m.delay -= dt;
            if (m.delay > 0) continue;
        }
        // The target becomes a distance only now, after the delay, so movement during the wait is
        // taken into account.
        if (!m.begun) {
            m.begun = true;
            if (m.kind == Kind::To) {
                // From here to the target in x and y; the depth stays.
                const engine::Vec3 p = self.position();
                m.amount = {m.amount.x - p.x, m.amount.y - p.y, 0};
            }
        }
        m.elapsed += dt;
        // A move with no duration counts as complete at once, which also avoids dividing by zero.
        const float t = m.time > 0 ? std::min(m.elapsed / m.time, 1.0f) : 1.0f;
        engine::Vec3 offset;
        if (m.kind == Kind::Punch) {
            // A few swings that die away and end where they started.
            const float swing = std::sin(t * 3.14159265f * 4) * (1 - t);
            offset = t >= 1 ? engine::Vec3{0, 0, 0} : m.amount * swing;
        } else {
            offset = m.amount * LootEaseValue(m.ease, t);
        }
        // Only the difference to the last offset is added, which lets moves overlap. A linear move
        // by 10 going from t = 0.25 to 0.5 shifts the object by 5 - 2.5 = 2.5.
        self.Translate(offset - m.applied);
        m.applied = offset;
    }
    std::erase_if(moves_, [](const Move& m) { return m.begun && m.delay <= 0 && m.elapsed >= m.time; });
}
