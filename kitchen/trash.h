// The trash can: a drop target that counts as entered while the pointer is
// over it, and that shows and books the charge for a thrown-away item.
#pragma once
#include <string>

#include "engine/audio.h"
#include "engine/object.h"
#include "kitchen/on_pause.h"

class Trash : public engine::Behaviour, public IBaseMouseExit {
public:
    bool IsMouseEnter = false;
    // The floating charge text (from the scene data); none means no text is shown.
    engine::TemplateRef textPref;
    // The text is written through Services().SetTrashText.

    // Played when something is thrown away (optional, from the scene data).
    engine::ClipRef ThrowClip;
    // Created when the can is made. Do not store past the object.
    engine::AudioSource* AudioSource = nullptr;

    void OnCreate() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;

    // Shows "-{minus}$" 2 units above the can and takes `minus` from the level account.
    void ShowText(int minus);

    static std::string ChargeText(int minus);
};
