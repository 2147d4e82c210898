#include "progress/energy_number.h"

#include "progress/parser.h"

EnergyNumber::EnergyNumber(FrameClock frameTime) : frameTime_(std::move(frameTime)) {}

void EnergyNumber::Start(CountingLabel ownLabel, float timeOutMinutes, int increment) {
    fontMyInstace = std::move(ownLabel);
    _TimeOut = timeOutMinutes;
    _Increment = increment;
}

void EnergyNumber::Update() {
    if (frameTime_) _CurrentTime += frameTime_();
    if (_CurrentTime < _TimeOut * 60.0f) return;
    _CurrentTime = 0.0f;
    if (!fontMyInstace) return;
    fontMyInstace(_Increment);
    Parser::AddEnergy(_Increment);
}
