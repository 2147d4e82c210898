// The moves of a like token: move by or to a point over a time with an easing
// curve after a delay, and a punch that shakes the position back to its
// start. Moves add up, so several can run on one object at once (the throw's
// rise, fall and drift). They stop while the game is paused and end with
// their object.
#pragma once
#include <vector>

#include "engine/math.h"
#include "kitchen/on_pause.h"

enum class LootEase { Linear, QuadOut, CubicIn };

float LootEaseValue(LootEase ease, float t);

class LootTween : public OnPause {
public:
    void MoveBy(engine::Vec3 delta, float time, float delay, LootEase ease);
    // Towards `target` (x and y; z stays), from wherever the object is when the move begins.
    void MoveTo(engine::Vec3 target, float time, float delay, LootEase ease);
    // Shakes by up to `amount` and comes back to where it was, over `time`.
    void Punch(engine::Vec3 amount, float time, float delay);
    // Stops every move where it is.
    void StopAll() { moves_.clear(); }
    bool Running() const { return !moves_.empty(); }

    void update() override;

private:
    enum class Kind { By, To, Punch };
    struct Move {
        Kind kind;
        engine::Vec3 amount;  // By: the delta; To: the target; Punch: the size
        float time;
        float delay;
        LootEase ease;
        float elapsed = 0;
        bool begun = false;
        engine::Vec3 applied{0, 0, 0};  // offset this move has added so far
    };
    std::vector<Move> moves_;
};
