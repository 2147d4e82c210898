// A mixer in front of another that keeps short sounds back until sound is
// allowed. A browser lets a page play sound only after the player's first tap
// or key; what the page starts before that waits inside the paused audio
// output and would all come out at once, late, at the first tap. So until
// `allowed()` says yes, one-shot sounds are dropped (they belong to a moment
// that has passed by then). Looping sounds - the music, a grill's sizzle - go
// through: they are states, not moments, and start when the output does.
#pragma once
#include <functional>

#include "engine/audio.h"

namespace engine {

class GatedMixer : public Mixer {
public:
    // `inner` must outlive this mixer. `allowed` is asked until it first says
    // yes; from then on everything goes straight through.
    GatedMixer(Mixer& inner, std::function<bool()> allowed);

    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override { inner_.Stop(voice); }
    void SetVolume(int voice, float volume) override { inner_.SetVolume(voice, volume); }
    bool IsPlaying(int voice) const override { return inner_.IsPlaying(voice); }
    void Advance(float seconds) override { inner_.Advance(seconds); }

    bool open();

private:
    Mixer& inner_;
    std::function<bool()> allowed_;
    bool open_ = false;
};

}  // namespace engine
