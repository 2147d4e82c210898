#include "audio/audio_sound.h"

#include "audio/audio_controller.h"

void AudioSound::OnCreate() { AudioController::Subscribe(gameObject().GetComponent<engine::AudioSource>()); }
