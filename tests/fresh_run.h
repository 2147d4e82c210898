// Starts and ends a test the way a fresh program would: every process-wide
// static of the game at its start value. Put it before the world it guards
// (as a first base or first member), so the reset at the end runs after the
// world is gone.
#pragma once
#include "scenes/run_reset.h"

struct FreshRun {
    FreshRun() { scenes::ResetRun(); }
    ~FreshRun() { scenes::ResetRun(); }
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;
};
