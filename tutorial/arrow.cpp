/*
 * OnStart reads the range once; OnUpdate then steps through it.
 */
#include "tutorial/arrow.h"

#include "engine/world.h"

void Arrow::OnStart() {
    const engine::Vec3 p = gameObject().localPosition;
    minDist = isX ? p.x : p.y;
    maxDist = minDist + delta;
}

void Arrow::OnUpdate() {
    currentTime += deltaTime();
    if (currentTime < timeOte) return;
    currentTime = 0;
    float& coordinate = isX ? gameObject().localPosition.x : gameObject().localPosition.y;
    // From 0 with step 0.5 and delta 5, the last stop is 4.5, since 5 > 4.5 + 0.5 is false.
    if (maxDist > coordinate + step) coordinate += step;
    else coordinate = minDist;
}
