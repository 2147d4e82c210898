// Sound through SDL2_mixer, and the silent mixer that stands in when there is
// no audio device. Voice ids name a mixer channel plus the generation of the
// sound started on it, so a channel reused by a newer sound never answers for
// (or is stopped through) the id of an older one.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace sdl_backend {

class SdlMixer : public engine::Mixer {
public:
    SdlMixer() = default;
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Opens the audio device (SDL's audio subsystem must be initialised).
    // False, with a logged warning, when it can't.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }

    int Play(const engine::AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

    static constexpr int kMaxChannels = 255;
    // 0..1 to SDL_mixer's 0..128.
    static int MixVolume(float volume);

private:
    Mix_Chunk* Chunk(const std::string& path);
    int Channel(int voice) const;  // -1 when the voice is not (or no longer) on a channel
    int FreeChannel();

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
    std::vector<int> generations_;  // per channel, of the latest sound started on it
};

// Plays nothing; every voice is over at once.
class SilentMixer : public engine::Mixer {
public:
    int Play(const engine::AudioClip&, bool, float) override { return 0; }
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
};

}  // namespace sdl_backend
