/*
 * Picks at creation which source AudioController treats as the music, then checks each frame
 * whether the opening clip has ended and the looping one can start.
 */
#include "audio/audio.h"

#include "audio/audio_controller.h"
#include "audio/menu_music.h"
#include "engine/world.h"
#include "progress/parser.h"

void Audio::OnCreate() {
    Parser::Load();
    engine::World& w = world();
    if (!Clips.empty() && Source) {
        Source->clip = Clips[0];
        Source->loop = false;
    }
    // When MusicPref is set and menu music already exists, neither branch below runs, so that
    // music is not restarted.
    MenuMusic* menuMusic = MenuMusic::Find(w);
    if (!menuMusic && MusicPref) {
        engine::GameObject* music = w.Instantiate(MusicPref, {0, 0, 0});
        AudioController::SubscribeMusic(music ? music->GetComponentInChildren<engine::AudioSource>() : nullptr);
    }
    if (!MusicPref) {
        if (menuMusic) w.Destroy(&menuMusic->gameObject());
        AudioController::SubscribeMusic(gameObject().GetComponent<engine::AudioSource>());
    }
}

void Audio::OnUpdate() {
    engine::AudioSource* source = Source.get();
    if (!source || Clips.size() < 2 || source->isPlaying()) return;
    source->clip = Clips[1];
    source->loop = true;
    source->Play();
}
