// Registers the audio source on its own object with the AudioController when
// the object is created, so the sound switch reaches it.
#pragma once
#include "engine/object.h"

class AudioSound : public engine::Behaviour {
public:
    void OnCreate() override;
};
