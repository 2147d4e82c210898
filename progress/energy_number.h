// A label that raises the player's stored energy by a fixed amount every few
// minutes while it is on screen. Time comes from the injected frame clock, so
// a test owns it. The scene behaviour that carries the label calls Start() on
// its first frame (with GameSattings.EnergyTimeOut and
// GameSattings.AddEnergyOfTimeoute) and Update() every frame.
#pragma once
#include <functional>

#include "progress/counting_label.h"

class EnergyNumber {
public:
    // Returns the frame time in seconds.
    using FrameClock = std::function<float()>;

    explicit EnergyNumber(FrameClock frameTime);

    // `ownLabel`: the label of the object this counter sits on (may be empty).
    // `timeOutMinutes`: minutes between increments; `increment`: energy added each time.
    void Start(CountingLabel ownLabel, float timeOutMinutes = 1.0f, int increment = 2);
    // Advances the timer by one frame; when the time-out is reached the timer
    // restarts from 0 (the rest of the frame is dropped) and, if there is a
    // label, the label's target and the stored energy rise by the increment.
    void Update();

    float CurrentTime() const { return _CurrentTime; }

private:
    FrameClock frameTime_;
    CountingLabel fontMyInstace;
    float _TimeOut = 1.0f;
    int _Increment = 2;
    float _CurrentTime = 0.0f;
};
