// The audio model: clips and sources over a mixer interface. The game talks to
// AudioSource behaviours; the backend's Mixer (SDL_mixer, or the recording null
// mixer in tests) does the playing. Without a mixer sources are silent.
#pragma once
#include <memory>
#include <string>

#include "engine/object.h"

namespace engine {

struct AudioClip {
    std::string name;
    std::string path;     // relative to the asset folder
    float length = 0.5f;  // seconds, used by mixers that cannot tell
};
using ClipRef = std::shared_ptr<AudioClip>;
ClipRef MakeClip(std::string name, std::string path, float length = 0.5f);

class Mixer {
public:
    virtual ~Mixer() = default;
    // Starts a clip; returns a voice id (> 0) or 0 when it could not be played.
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Advances mixers that keep their own time (the null mixer); real ones ignore it.
    virtual void Advance(float /*seconds*/) {}

    static Mixer* Current();
    static void SetCurrent(Mixer* mixer);
};

class AudioSource : public Behaviour {
public:
    AudioSource() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}
    ClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    bool mute = false;

    void Play();
    void PlayOneShot(const ClipRef& oneShot);
    void Stop();
    bool isPlaying() const;
    // Re-applies volume and mute to a playing voice.
    void ApplyVolume();
    // The mixer's id of the sound this source started last (0: none). For
    // backends and tests that look at what the mixer holds.
    int voice() const { return voice_; }

    void OnStart() override;
    void OnDestroyed() override;

private:
    int voice_ = 0;
};

}  // namespace engine
