/*
 * Ties an object's audio source to AudioController's sound switch and volume.
 */
#include "audio/audio_sound.h"

#include "audio/audio_controller.h"

void AudioSound::OnCreate() { AudioController::Subscribe(gameObject().GetComponent<engine::AudioSource>()); }

engine::AudioSource* AddSoundSource(engine::GameObject& owner, engine::ClipRef clip, bool registered) {
    auto* source = owner.AddComponent<engine::AudioSource>();
    source->loop = false;
    source->playOnAwake = false;
    source->clip = std::move(clip);
    // The source is added first so that AudioSound's OnCreate finds it on the owner.
    if (registered && !owner.GetComponent<AudioSound>()) owner.AddComponent<AudioSound>();
    return source;
}
