// The headless backend: no window, no sound card. It records what was drawn
// and what played so tests and benchmarks can look.
#pragma once
#include <string>
#include <vector>

#include "engine/platform.h"

namespace engine {

// Records every voice; a non-looping voice ends after its clip's length has
// been advanced through Advance().
class NullMixer : public Mixer {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1;
        bool playing = false;
        float remaining = 0;
    };
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void Advance(float seconds) override;

    const std::vector<Voice>& voices() const { return voices_; }  // voice id = index + 1
    const Voice* voice(int id) const;
    // Names of clips started, in order.
    std::vector<std::string> played;
    void Reset();

private:
    std::vector<Voice> voices_;
};

class NullPlatform : public Platform {
public:
    NullPlatform(int width = 1280, int height = 720) : width_(width), height_(height) {}
    // Hands over what Push() queued since the last poll.
    void PollEvents(std::vector<InputEvent>& out) override;
    void Present(const DrawList& list) override;
    // Records the rest asked for; returns at once.
    void WaitForEvents(double seconds) override { waits.push_back(seconds); }
    bool SaveScreenshot(const std::string& path) override;
    Mixer& mixer() override { return mixer_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    // Queues an event for the next poll, as a window would; a resize also
    // changes this platform's own size.
    void Push(const InputEvent& e);

    std::size_t framesPresented = 0;
    std::vector<double> waits;
    std::size_t lastCommandCount = 0;
    std::vector<std::string> lastDrawnNames;  // object names of the last frame, far to near

private:
    int width_, height_;
    NullMixer mixer_;
    std::vector<InputEvent> pending_;
};

}  // namespace engine
