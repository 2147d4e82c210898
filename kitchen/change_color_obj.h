// Cooking on the grill: a grillable ingredient walks through a fixed list of
// cooking states on a timer (raw, cooking, ready and blinking, smoking, burnt),
// changing its look, playing sizzle sounds and announcing every change. It
// keeps its own pause flag (set while the shop is open) and stops cooking while
// the ingredient is held.
#pragma once
#include <vector>

#include "engine/audio.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"
#include "kitchen/on_pause.h"

class ChangeColorObj : public engine::Behaviour, public IBaseMouseUp {
public:
    int currentState = 0;          // only grows
    float CurrentStateTime = 0;    // seconds in the current state
    // Time to stay in state i before state i+1; count + 1 = number of states.
    std::vector<float> NextStateTimes;
    // Tint of each state; its count is the number of states.
    std::vector<engine::Color> StateColors;
    // Look of each state; an empty entry tints the current look instead.
    std::vector<engine::MaterialRef> Materials;
    // Blink look of the ready state; none means no blinking.
    engine::MaterialRef BlickMaterial;
    engine::MaterialRef tempBlickMaterial;  // the other look of the blink pair
    engine::MaterialRef BuferMaterial;      // the normal look of the current state
    engine::ClipRef Ready;
    engine::ClipRef Grill;
    engine::ClipRef Grill_Soft;
    // Added when the object is created. Do not store past the object.
    engine::AudioSource* AudioSource = nullptr;
    float timeBlick = 0.25f;  // half period of the blink
    float currentTimeBlick = 0;
    bool Pause = false;      // nothing advances while set
    bool lockColor = false;  // the ingredient is held by the pointer
    engine::Event<int> OnNextState;  // the new state index, at every change

    static const std::vector<float>& DefaultNextStateTimes();
    static const std::vector<engine::Color>& DefaultStateColors();

    void NextState();
    void SetNormalMaterial();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPointerDown() override { lockColor = true; }
    void OnPointerUp() override { lockColor = false; }

private:
    engine::MeshRenderer* renderer_ = nullptr;
    bool IsFinal() const;
    void Play(const engine::ClipRef& clip);
    void ShowMaterial(const engine::MaterialRef& m);
};
