/*
 * Ties the mustard bottle's events to the shared sauce_bottle helpers: start and the "SetPosition"
 * message place it at the right screen edge, a press tips it, a release rights it, and destruction
 * removes its stand.
 */
#include "kitchen/gorchica.h"

#include "engine/world.h"
#include "kitchen/ketchup.h"

void Gorchica::OnStart() { SetPosition(); }

bool Gorchica::OnMessage(std::string_view name) {
    if (name == "SetPosition") {
        SetPosition();
        return true;
    }
    return OnPause::OnMessage(name);
}

void Gorchica::OnDestroyed() { sauce_bottle::RemoveStand(gameObject()); }

void Gorchica::SetPosition() {
    sauce_bottle::PlaceAtCorner(gameObject(), static_cast<float>(world().screenWidth()));
}

void Gorchica::OnPointerDown() {
    if (paused) return;
    sauce_bottle::TipOver(gameObject());
}

void Gorchica::OnPointerUp() {
    if (paused) return;
    sauce_bottle::Upright(gameObject());
}
