// Sets up a scene's music. With a menu-music template (MusicPref) the scene
// shares the persistent menu music, creating it when there is none yet; without
// one the scene plays its own music from its own audio source and removes the
// menu music. Clips[0] plays once as an opening, then Clips[1] loops.
#pragma once
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"

class Audio : public engine::Behaviour {
public:
    engine::TemplateRef MusicPref;           // scene: persistent menu music object, or none
    std::vector<engine::ClipRef> Clips;      // scene: opening clip, looping clip
    engine::Ref<engine::AudioSource> Source; // scene

    void OnCreate() override;
    void OnUpdate() override;
};
