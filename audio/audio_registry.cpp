#include "audio/audio_registry.h"

#include "audio/audio_controller.h"
#include "audio/audio_sound.h"
#include "engine/world.h"

void InstallAudioRegistry(engine::World& world) {
    world.onBehaviourCreated = [previous = std::move(world.onBehaviourCreated)](engine::Behaviour& b) {
        if (previous) previous(b);
        // An AudioSound registers its source itself when it is created; this
        // catches the source that joins its object after the AudioSound.
        auto* source = dynamic_cast<engine::AudioSource*>(&b);
        if (!source) return;
        engine::GameObject& o = b.gameObject();
        if (o.GetComponent<AudioSound>() && !AudioController::IsSubscribed(source)) AudioController::Subscribe(source);
    };
}
