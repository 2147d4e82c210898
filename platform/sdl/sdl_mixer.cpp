#include "platform/sdl/sdl_mixer.h"

#include "platform/sdl/sdl_libs.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/assets.h"
#include "engine/log.h"

namespace sdl_backend {

using namespace engine;

namespace {
constexpr int kInitialChannels = 32;
constexpr int kSoundRate = 22050;          // every sound of the game is recorded at this rate
constexpr int kGenerationLimit = 1 << 22;  // keeps voice ids positive ints
constexpr int kChannelSpan = 256;          // voice id = generation * 256 + channel + 1
}  // namespace

SdlMixer::~SdlMixer() { Close(); }

bool SdlMixer::Open() {
    if (open_) return true;
    const SoundApi* mix = SoundLib();
    if (!mix) {
        Log::Warning("No sound: SDL2_mixer is not there");
        return false;
    }
    mix->Init(MIX_INIT_OGG);  // WAV needs no decoder; OGG is optional
    // The device plays at the sounds' own rate and layout (22.05 kHz mono,
    // 16 bits), so a sound is kept as it was decoded, nothing is resampled at
    // start, and it takes a quarter of the memory of 44.1 kHz stereo. SDL
    // converts the mixed stream for a device that can't take it as it is.
    if (mix->OpenAudioDevice(kSoundRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
        Log::Warning(std::string("No sound: could not open the audio device (") + SDL_GetError() + ")");
        mix->Quit();
        return false;
    }
    int channels = SoundLib()->AllocateChannels(kInitialChannels);
    generations_.assign(static_cast<std::size_t>(std::max(channels, 0)), 0);
    open_ = true;
    StartLoader();
    return true;
}

void SdlMixer::StartLoader() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads decodes each sound when first played.
#else
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Assets::Path("sounds"), ec))
        if (e.is_regular_file(ec) && (e.path().extension() == ".wav" || e.path().extension() == ".ogg"))
            files.push_back("sounds/" + e.path().filename().string());
    if (files.empty()) return;
    std::sort(files.begin(), files.end());
    pending_ = std::set<std::string>(files.begin(), files.end());
    loaderRunning_ = true;
    try {
        StartLoaderThread(std::move(files));
    } catch (const std::system_error& e) {
        // No thread to be had (the browser build has none at all): each sound
        // is decoded when it is first played instead.
        pending_.clear();
        loaderRunning_ = false;
        Log::Info(std::string("Sounds are decoded as they are first played (no loader thread: ") + e.what() + ")");
    }
}

void SdlMixer::StartLoaderThread(std::vector<std::string> files) {
    loader_ = std::thread([this, files] {
        for (const std::string& f : files) {
            {
                std::lock_guard<std::mutex> lock(loadMutex_);
                if (stopLoader_) break;
            }
            Mix_Chunk* chunk = SoundLib()->LoadWAV_RW(SDL_RWFromFile(Assets::Path(f).c_str(), "rb"), 1);
            std::lock_guard<std::mutex> lock(loadMutex_);
            loaded_[f] = chunk;
            pending_.erase(f);
            loadDone_.notify_all();
        }
        std::lock_guard<std::mutex> lock(loadMutex_);
        pending_.clear();
        loaderRunning_ = false;
        loadDone_.notify_all();
    });
#endif
}

void SdlMixer::StopLoader() {
    if (!loader_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(loadMutex_);
        stopLoader_ = true;
    }
    loader_.join();
    for (auto& [path, chunk] : loaded_)
        if (chunk && !chunks_.count(path)) SoundLib()->FreeChunk(chunk);
    loaded_.clear();
}

std::size_t SdlMixer::WaitForLoader() {
    std::unique_lock<std::mutex> lock(loadMutex_);
    loadDone_.wait(lock, [this] { return !loaderRunning_; });
    return preloaded_ + loaded_.size();
}

void SdlMixer::Close() {
    if (!open_) return;
    StopLoader();
    SoundLib()->HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) SoundLib()->FreeChunk(chunk);
    chunks_.clear();
    failed_.clear();
    generations_.clear();
    SoundLib()->CloseAudio();
    SoundLib()->Quit();
    open_ = false;
}

int SdlMixer::MixVolume(float volume) {
    if (!(volume > 0)) return 0;  // also NaN
    if (volume >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlMixer::Chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    Mix_Chunk* chunk = nullptr;
    bool fromLoader = false;
    {
        // A sound the loader is still decoding is waited for, not decoded twice.
        std::unique_lock<std::mutex> lock(loadMutex_);
        loadDone_.wait(lock, [&] { return !pending_.count(path); });
        if (auto it = loaded_.find(path); it != loaded_.end()) {
            chunk = it->second;
            loaded_.erase(it);
            ++preloaded_;
            fromLoader = true;
        }
    }
    if (!fromLoader) chunk = SoundLib()->LoadWAV_RW(SDL_RWFromFile(Assets::Path(path).c_str(), "rb"), 1);
    if (!chunk) {
        Log::Warning("Could not load the sound \"" + path + "\" (" + SDL_GetError() + "); it stays silent");
        failed_.insert(path);
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

int SdlMixer::FreeChannel() {
    int count = static_cast<int>(generations_.size());
    for (int ch = 0; ch < count; ++ch)
        if (!SoundLib()->Playing(ch)) return ch;
    if (count >= kMaxChannels) return -1;
    int grown = SoundLib()->AllocateChannels(std::min(kMaxChannels, std::max(1, count * 2)));
    generations_.resize(static_cast<std::size_t>(std::max(grown, count)), 0);
    return grown > count ? count : -1;
}

int SdlMixer::Play(const AudioClip& clip, bool loop, float volume) {
    if (!open_) return 0;
    Mix_Chunk* chunk = Chunk(clip.path);
    if (!chunk) return 0;
    int ch = FreeChannel();
    if (ch < 0) {
        Log::Warning("Every sound channel is busy; \"" + clip.name + "\" is not played");
        return 0;
    }
    SoundLib()->Volume(ch, MixVolume(volume));
    if (SoundLib()->PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0) {
        Log::Warning("Could not play \"" + clip.name + "\" (" + SDL_GetError() + ")");
        return 0;
    }
    int& gen = generations_[static_cast<std::size_t>(ch)];
    gen = gen + 1 >= kGenerationLimit ? 1 : gen + 1;
    return gen * kChannelSpan + ch + 1;
}

int SdlMixer::Channel(int voice) const {
    if (!open_ || voice <= 0) return -1;
    int ch = voice % kChannelSpan - 1;
    int gen = voice / kChannelSpan;
    if (ch < 0 || ch >= static_cast<int>(generations_.size())) return -1;
    return generations_[static_cast<std::size_t>(ch)] == gen ? ch : -1;
}

void SdlMixer::Stop(int voice) {
    if (int ch = Channel(voice); ch >= 0) SoundLib()->HaltChannel(ch);
}

void SdlMixer::SetVolume(int voice, float volume) {
    if (int ch = Channel(voice); ch >= 0) SoundLib()->Volume(ch, MixVolume(volume));
}

bool SdlMixer::IsPlaying(int voice) const {
    int ch = Channel(voice);
    return ch >= 0 && SoundLib()->Playing(ch) != 0;
}

}  // namespace sdl_backend
