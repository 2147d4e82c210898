// The three-state sound button at the bottom centre of the screen: music and
// sound, sound only, all off. A tap moves to the next state, applies it to the
// AudioController and saves the switches.
#pragma once
#include "core/pointer_handlers.h"
#include "engine/object.h"
#include "engine/render.h"

class ChackBoxSound : public engine::Behaviour, public IBaseMouseUp {
public:
    enum class StateSound { None = 0, MusicAndSound = 1, Sound = 2, Off = 3 };

    engine::MaterialRef ChackStateOff;            // scene
    engine::MaterialRef ChackStateMusicAndSound;  // scene
    engine::MaterialRef ChackStateSound;          // scene

    StateSound State() const { return _state; }
    // Stores the state and shows its material on the button's own object.
    void SetState(StateSound value);

    void OnCreate() override;
    void OnPointerUp() override;  // the release

    void NextState();
    void ChackState();
    // Puts the button at the bottom centre of the screen, just in front of the camera's depth.
    void SetPosition();

private:
    StateSound _state = StateSound::None;
};
