/*
 * Plays a source's clip through one shared mixer, which is not owned here, and remembers the voice
 * id it returns. Starting again stops the earlier voice first, so a source controls one voice at a
 * time.
 */
#include "engine/audio.h"

namespace engine {

namespace {
Mixer* g_mixer = nullptr;
}

Mixer* Mixer::Current() { return g_mixer; }
void Mixer::SetCurrent(Mixer* mixer) { g_mixer = mixer; }

ClipRef MakeClip(std::string name, std::string path, float length) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), std::move(path), length});
}

void AudioSource::Play() {
    Mixer* m = Mixer::Current();
    if (!m || !clip) return;
    if (voice_) m->Stop(voice_);
    // A muted source still starts its voice, at volume 0, so ApplyVolume can make it audible
    // later.
    voice_ = m->Play(*clip, loop, mute ? 0.0f : volume);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot) {
    if (!oneShot) return;
    // This replaces the source's own clip, so a later Play repeats the one-shot.
    clip = oneShot;
    Play();
}

void AudioSource::Stop() {
    if (Mixer* m = Mixer::Current(); m && voice_) m->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    Mixer* m = Mixer::Current();
    return m && voice_ && m->IsPlaying(voice_);
}

void AudioSource::ApplyVolume() {
    if (Mixer* m = Mixer::Current(); m && voice_) m->SetVolume(voice_, mute ? 0.0f : volume);
}

void AudioSource::OnStart() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroyed() {
    // Looping sounds end with their object; short effects may ring out.
    if (loop) Stop();
}

}  // namespace engine
