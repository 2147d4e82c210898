/*
 * Picks the button's state from the saved switches at creation, then steps it on each release.
 * SetState changes only the stored state and the material, while ChackState passes that state on
 * to the AudioController. Creation skips ChackState, so only a tap switches the audio from here.
 */
#include "audio/chack_box_sound.h"

#include "audio/audio_controller.h"
#include "engine/world.h"
#include "progress/parser.h"

void ChackBoxSound::SetState(StateSound value) {
    _state = value;
    engine::MaterialRef material;
    switch (value) {
        case StateSound::MusicAndSound: material = ChackStateMusicAndSound; break;
        case StateSound::Sound: material = ChackStateSound; break;
        case StateSound::Off: material = ChackStateOff; break;
        // None is already stored by now, but the material on show stays as it was.
        default: return;
    }
    if (auto* r = gameObject().GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(std::move(material));
}

void ChackBoxSound::OnCreate() {
    // The switches read below must be loaded first.
    Parser::Load();
    if (Parser::IsOnMusic && Parser::IsOnSound) SetState(StateSound::MusicAndSound);
    else if (!Parser::IsOnMusic && Parser::IsOnSound) SetState(StateSound::Sound);
    else if (!Parser::IsOnMusic && !Parser::IsOnSound) SetState(StateSound::Off);
    // Music on with sound off is never set by the button: no state until the first tap.
    SetPosition();
}

void ChackBoxSound::OnPointerUp() { NextState(); }

void ChackBoxSound::NextState() {
    switch (_state) {
        case StateSound::MusicAndSound: SetState(StateSound::Sound); break;
        case StateSound::Sound: SetState(StateSound::Off); break;
        // Off and None both land here, so a first tap without a state turns everything on.
        default: SetState(StateSound::MusicAndSound); break;
    }
    ChackState();
    Parser::SaveLevels();
}

void ChackBoxSound::ChackState() {
    switch (_state) {
        case StateSound::MusicAndSound:
            AudioController::OnOffMusic(true);
            AudioController::OnOffSound(true);
            break;
        case StateSound::Sound:
            AudioController::OnOffMusic(false);
            AudioController::OnOffSound(true);
            break;
        case StateSound::Off:
            AudioController::OnOffMusic(false);
            AudioController::OnOffSound(false);
            break;
        default: break;
    }
}

void ChackBoxSound::SetPosition() {
    engine::World& w = world();
    engine::Camera* camera = w.mainCamera();
    // Without a main camera the button keeps its present position.
    if (!camera) return;
    const engine::Vec3 bottomCentre{static_cast<float>(w.screenWidth() / 2), 0.0f, 0.0f};
    engine::Vec3 p = camera->ScreenToWorldPoint(bottomCentre);
    // Replaces the converted depth: a camera at z -10 puts the button at z -9.
    p.z = camera->gameObject().position().z + 1.0f;
    gameObject().SetPosition(p);
}
