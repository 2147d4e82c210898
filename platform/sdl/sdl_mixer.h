// Sound through SDL2_mixer, and the silent mixer that stands in when there is
// no audio device. Voice ids name a mixer channel plus the generation of the
// sound started on it, so a channel reused by a newer sound never answers for
// (or is stopped through) the id of an older one.
#pragma once
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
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

    // Sounds decoded by the loader started at Open() (every file under
    // assets/sounds, off the main thread, so a level's first sounds wait for
    // no decoding). Blocks until the loader is done; for tests.
    std::size_t WaitForLoader();
    std::size_t playedFromLoader() const { return preloaded_; }  // sounds first played from the loader's work

private:
    Mix_Chunk* Chunk(const std::string& path);
    void StartLoader();
    void StartLoaderThread(std::vector<std::string> files);  // throws std::system_error without threads
    void StopLoader();
    int Channel(int voice) const;  // -1 when the voice is not (or no longer) on a channel
    int FreeChannel();

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
    std::vector<int> generations_;  // per channel, of the latest sound started on it

    // The loader: it decodes `pending_` in order into `loaded_`.
    std::thread loader_;
    std::mutex loadMutex_;
    std::condition_variable loadDone_;
    std::set<std::string> pending_;
    std::map<std::string, Mix_Chunk*> loaded_;  // null: could not be decoded
    bool stopLoader_ = false;
    bool loaderRunning_ = false;
    std::size_t preloaded_ = 0;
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
