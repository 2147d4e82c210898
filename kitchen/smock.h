// Smoke over a grilled ingredient: a child of the ingredient with a particle
// emitter. The smoke starts at cooking state 3 and thickens (longer-lived
// particles) over the last cooking interval; it never goes out again.
#pragma once
#include "engine/event.h"
#include "engine/object.h"
#include "engine/render.h"
#include "kitchen/change_color_obj.h"

class Smock : public engine::Behaviour {
public:
    engine::Ref<ChangeColorObj> _changeColorObj;  // the parent's, found at start
    float LerpFrom = 0;   // range of the emitter's longest particle life
    float LerpTo = 2;
    float timeoute = 0;   // duration of the growth, set at state 3
    float currentTime = 0;
    bool isStateSmock = false;  // true in states 3 and 4

    // Handler of the parent's state changes.
    void OnNextState(int state);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    engine::Event<int>::Handle subscription_ = 0;
    engine::ParticleEmitter* emitter_ = nullptr;  // on this object; lives as long as it
};
