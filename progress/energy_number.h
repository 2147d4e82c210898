// A label behaviour that raises the player's stored energy by a fixed amount
// every few minutes while it is on screen. On its first frame it takes the
// label of its own object (through the game's services) and the rate from GameSattings (EnergyTimeOut
// minutes, AddEnergyOfTimeoute energy each time); then it counts the frame time.
#pragma once
#include "engine/object.h"
#include "progress/counting_label.h"

class EnergyNumber : public engine::Behaviour {
public:
    void OnStart() override;
    // When the time-out is reached the timer restarts from 0 (the rest of the
    // frame is dropped) and, if there is a label, the label's target and the
    // stored energy rise by the increment.
    void OnUpdate() override;

    float CurrentTime() const { return _CurrentTime; }

private:
    CountingLabel fontMyInstace;
    float _TimeOut = 0.0f;   // minutes between increments
    int _Increment = 0;      // energy per increment
    float _CurrentTime = 0.0f;
};
