/*
 * Asks a callback whether sound is allowed, remembers the first yes, and until then answers
 * one-shot plays with voice 0.
 */
#include "engine/gated_mixer.h"

#include <utility>

namespace engine {

GatedMixer::GatedMixer(Mixer& inner, std::function<bool()> allowed) : inner_(inner), allowed_(std::move(allowed)) {}

bool GatedMixer::open() {
    // With an empty callback the gate stays shut.
    if (!open_ && allowed_ && allowed_()) open_ = true;
    return open_;
}

int GatedMixer::Play(const AudioClip& clip, bool loop, float volume) {
    if (!open() && !loop) return 0;
    return inner_.Play(clip, loop, volume);
}

}  // namespace engine
