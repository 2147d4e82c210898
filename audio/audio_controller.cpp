/*
 * Carries the player's sound settings to the sources, both when a source joins and when a setting
 * changes. Sound sources only have their volume changed, while music is also started and stopped.
 * The setters update the sources first and store the new value in Parser last.
 */
#include "audio/audio_controller.h"

#include "progress/parser.h"

namespace {
void SetSourceVolume(engine::AudioSource& source, float volume) {
    source.volume = volume;
    source.ApplyVolume();  // a sound that is playing follows at once
}
}  // namespace

void AudioController::Subscribe(engine::AudioSource* source) {
    if (!source) return;
    Parser::Load();
    if (!IsSubscribed(source)) _sources.emplace_back(source);
    SetSourceVolume(*source, Parser::IsOnSound ? Parser::Volume : 0.0f);
}

void AudioController::SubscribeMusic(engine::AudioSource* source) {
    Parser::Load();
    // Stored even when null, so a null source clears the music set before.
    _sourcesMusic = source;
    if (!source) return;
    if (Parser::IsOnMusic) {
        SetSourceVolume(*source, Parser::Volume);
        source->Play();
    } else {
        SetSourceVolume(*source, 0.0f);
        source->Stop();
    }
}

void AudioController::OnOffMusic(bool isOn) {
    Parser::Load();
    if (engine::AudioSource* music = _sourcesMusic.get()) {
        if (isOn) {
            SetSourceVolume(*music, Parser::Volume);
            music->Play();
        } else {
            SetSourceVolume(*music, 0.0f);
            music->Stop();
        }
    }
    Parser::IsOnMusic = isOn;
}

void AudioController::OnOffSound(bool isOn) {
    Parser::Load();
    // Runs backwards because an erase shifts only the later entries, which are already checked.
    // Size 3 visits 2, 1, 0; an empty list visits none.
    for (std::size_t i = _sources.size(); i-- > 0;)
        if (!_sources[i]) _sources.erase(_sources.begin() + static_cast<std::ptrdiff_t>(i));
    const float volume = isOn ? Parser::Volume : 0.0f;
    // No null check is needed here, as the loop above has just dropped the empty references.
    for (const auto& source : _sources) SetSourceVolume(*source.get(), volume);
    Parser::IsOnSound = isOn;
}

void AudioController::SetVolume(float val) {
    Parser::Load();
    // A switched-off group stays silent; it takes the new volume when switched on.
    if (Parser::IsOnSound)
        for (const auto& source : _sources)
            if (engine::AudioSource* s = source.get()) SetSourceVolume(*s, val);
    if (engine::AudioSource* music = _sourcesMusic.get(); music && Parser::IsOnMusic) SetSourceVolume(*music, val);
    Parser::Volume = val;
}

bool AudioController::IsSubscribed(const engine::AudioSource* source) {
    // An entry whose object is gone also reads as null, so without this check a null source could
    // match it.
    if (!source) return false;
    for (const auto& s : _sources)
        if (s.get() == source) return true;
    return false;
}

void AudioController::Reset() {
    _sources.clear();
    _sourcesMusic = nullptr;
}
