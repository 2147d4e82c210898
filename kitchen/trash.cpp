/*
 * Tracks whether the pointer is over the can and, for a thrown-away item, shows the charge, plays
 * the sound and books the money.
 */
#include "kitchen/trash.h"

#include "audio/audio_sound.h"
#include "core/game_sattings.h"
#include "core/services.h"
#include "engine/world.h"
#include "progress/account_controller.h"

void Trash::OnCreate() {
    AudioSource = AddSoundSource(gameObject(), ThrowClip);
}

void Trash::OnPointerEnter() {
    OnTouchEvents::SetBufferMouseExit(this);
    IsMouseEnter = true;
}

// Clears only the flag; the registration made on entering is left as it is.
void Trash::OnPointerExit() { IsMouseEnter = false; }

std::string Trash::ChargeText(int minus) { return "-" + std::to_string(minus) + "$"; }

void Trash::ShowText(int minus) {
    if (textPref) {
        const engine::Vec3 p = gameObject().position();
        engine::GameObject* text = world().Instantiate(textPref, {p.x, p.y + 2, -10});
        if (text && Services().SetTrashText) Services().SetTrashText(*text, ChargeText(minus));
    }
    if (ThrowClip && AudioSource) AudioSource->PlayOneShot(ThrowClip);
    // The amount is booked even when there is no text or sound.
    if (AccountController* account = GameSattings::AccountController()) account->AddMony(-minus);
}
