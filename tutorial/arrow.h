// The tutorial's pointing arrow: it slides a little along x (or y) from where
// it was placed, one small step at a time, and snaps back, so the eye finds it.
#pragma once
#include "engine/object.h"

class Arrow : public engine::Behaviour {
public:
    float timeOte = 0.1f;  // seconds between two steps
    float step = 0.5f;     // length of a step
    float currentTime = 0;
    float maxDist = 0;
    float minDist = 0;
    float delta = 5;       // how far it slides before it snaps back
    bool isX = true;       // slides along x, else along y

    // The coordinates are the arrow's own, in its parent's space, so an arrow
    // keeps its place on whatever it hangs from when that moves.
    void OnStart() override;
    void OnUpdate() override;
};
