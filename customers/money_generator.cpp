/*
 * Turns a tap on the money into takings and a free place at the counter. SetTextInfo stores the
 * amount and its label, OnStart enters the money in the level's shared list, and OnPointerDown
 * takes it out again, pays and unlocks the stop point.
 */
#include "customers/money_generator.h"

#include <algorithm>

#include "audio/audio_sound.h"
#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/world.h"
#include "presentation/sample_sprite.h"
#include "presentation/text_hooks.h"
#include "progress/account_controller.h"

void MoneyGenerator::SetTextInfo(int amount) {
    money = amount;
    TextInfo = "+" + std::to_string(amount) + "$";
}

void MoneyGenerator::OnStart() {
    ss = gameObject().GetComponent<SampleSprite>();
    GameSattings::MoneysGOs.push_back(gameObject().ref());
}

void MoneyGenerator::OnPointerDown() {
    // A second tap in the frame of the first (before removal) must not pay twice.
    if (paused || collected_) return;
    collected_ = true;
    if (!OnMoneyDown.Empty()) {
        OnMoneyDown.Raise();
        IsGenerated = true;
    }
    // Taken off the shared list before the object is destroyed, so the list keeps no entry for
    // collected money.
    std::erase(GameSattings::MoneysGOs, gameObject().ref());

    engine::GameObject& self = gameObject();
    engine::World& w = world();
    if (textPref) {
        const engine::Vec3 p = self.position();
        // The label starts one scaled sprite height above the money: a sprite 2 high at scale 1.5
        // puts it 3 higher. Without a sprite it starts at the money itself.
        const float height = ss ? ss->Size().y * self.lossyScale().y : 0;
        engine::GameObject* text = w.Instantiate(textPref, {p.x, p.y + height, p.z});
        auto* source = AddSoundSource(*text, clip);
        if (clip) source->Play();
        SetFloatingText(*text, TextInfo);
    }
    if (AccountController* account = GameSattings::AccountController()) {
        account->AddMony(money);
        GeneratePeople::CustomerServed();
    }
    if (PointStopInfo* point = pointStopInfo.get()) {
        point->isLoced = false;
        w.Destroy(&self);
    }
}
