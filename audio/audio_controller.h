// The registry of every sound source and the one music source. It applies the
// player's music and sound switches and the volume (kept by Parser) to them.
// Static for the whole run; entries are weak references, so a source whose
// object is gone reads as none and is skipped (and dropped at the next
// OnOffSound).
#pragma once
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"

class AudioController {
public:
    AudioController() = delete;

    static inline std::vector<engine::Ref<engine::AudioSource>> _sources;
    static inline engine::Ref<engine::AudioSource> _sourcesMusic;

    // Adds a sound source at the stored volume, or silent when sound is off.
    // A source already registered is only given its volume again.
    static void Subscribe(engine::AudioSource* source);
    // Makes `source` the music: it plays from the start of its clip when music
    // is on, and is stopped at volume 0 when it is off.
    static void SubscribeMusic(engine::AudioSource* source);
    // Music on: stored volume and play from the start; off: volume 0 and stop.
    // Then stores the switch.
    static void OnOffMusic(bool isOn);
    // Drops sources whose objects are gone, then gives the rest the stored
    // volume or 0 at once (playing sounds go silent but keep playing). Then
    // stores the switch.
    static void OnOffSound(bool isOn);
    // `val` becomes the stored volume; the sound sources and the music take it
    // now if their switch is on (a switched-off group stays silent).
    static void SetVolume(float val);

    static bool IsSubscribed(const engine::AudioSource* source);
    // Forgets every source. For tests and a fresh run.
    static void Reset();
};
