/*
 * Stands in for a window and a sound card by keeping everything in plain lists. Events go in
 * through Push and come out in the same order at the next PollEvents, while Present keeps only the
 * last frame's names. Sound time moves only when Advance is called.
 */
#include "platform/null/null_platform.h"

#include "engine/log.h"

namespace engine {

int NullMixer::Play(const AudioClip& clip, bool loop, float volume) {
    voices_.push_back({clip.name, loop, volume, true, clip.length});
    played.push_back(clip.name);
    // The size after the push is the new voice's id, so the first is 1 and 0 never names a voice.
    return static_cast<int>(voices_.size());
}

void NullMixer::Stop(int voice) {
    if (voice > 0 && voice <= static_cast<int>(voices_.size())) voices_[voice - 1].playing = false;
}

void NullMixer::SetVolume(int voice, float volume) {
    if (voice > 0 && voice <= static_cast<int>(voices_.size())) voices_[voice - 1].volume = volume;
}

bool NullMixer::IsPlaying(int voice) const {
    const Voice* v = this->voice(voice);
    return v && v->playing;
}

const NullMixer::Voice* NullMixer::voice(int id) const {
    if (id <= 0 || id > static_cast<int>(voices_.size())) return nullptr;
    return &voices_[id - 1];
}

void NullMixer::Advance(float seconds) {
    for (Voice& v : voices_) {
        if (!v.playing || v.loop) continue;
        // A 1 s clip advanced by 0.4 s three times has 0.6, 0.2, then -0.2 left, and stops on the
        // third call.
        v.remaining -= seconds;
        if (v.remaining <= 0) v.playing = false;
    }
}

void NullMixer::Reset() {
    // Ids start at 1 again, so one kept from before a reset would name a new voice.
    voices_.clear();
    played.clear();
}

void NullPlatform::Push(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Resize) {
        width_ = e.width;
        height_ = e.height;
    }
    pending_.push_back(e);
}

void NullPlatform::PollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void NullPlatform::Present(const DrawList& list) {
    ++framesPresented;
    lastCommandCount = list.commands.size();
    lastDrawnNames.clear();
    for (const DrawCommand& c : list.commands) lastDrawnNames.emplace_back(c.objectName);
}

bool NullPlatform::SaveScreenshot(const std::string& path) {
    Log::Warning("The headless backend draws no pictures; no screenshot written to " + path);
    return false;
}

}  // namespace engine
