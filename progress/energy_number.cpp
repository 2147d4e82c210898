/*
 * Adds energy on a timer, with the rate and label hook read once at start, so later changes to
 * GameSattings are not picked up.
 */
#include "progress/energy_number.h"

#include "core/game_sattings.h"
#include "core/services.h"
#include "progress/parser.h"

void EnergyNumber::OnStart() {
    if (Services().FindEnergyLabel) fontMyInstace = Services().FindEnergyLabel(gameObject());
    _TimeOut = GameSattings::EnergyTimeOut;
    _Increment = GameSattings::AddEnergyOfTimeoute;
}

void EnergyNumber::OnUpdate() {
    _CurrentTime += deltaTime();
    // Minutes become seconds here: 5 means 300.
    if (_CurrentTime < _TimeOut * 60.0f) return;
    _CurrentTime = 0.0f;
    if (!fontMyInstace) return;
    fontMyInstace(_Increment);
    Parser::AddEnergy(_Increment);
}
