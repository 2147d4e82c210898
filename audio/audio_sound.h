// Registers the audio source on its own object with the AudioController when
// the object is created, so the sound switch reaches it; and the one way the
// game's behaviours give themselves a sound source.
#pragma once
#include "engine/audio.h"
#include "engine/object.h"

class AudioSound : public engine::Behaviour {
public:
    void OnCreate() override;
};

// Adds an audio source to `owner`: no looping, not playing on start, playing
// `clip`. Unless `registered` is false an AudioSound goes beside it, so the
// player's sound switch and volume reach it. The source lives as long as its
// object; do not keep the pointer past it.
engine::AudioSource* AddSoundSource(engine::GameObject& owner, engine::ClipRef clip = {}, bool registered = true);
