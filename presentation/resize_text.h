// A floating text (a trash charge, a collected amount): it rises, grows to
// `EndScale` times its size over its life and removes itself at the end.
// Optionally it fades out over the second half of its life.
#pragma once
#include "engine/object.h"

class ResizeText : public engine::Behaviour {
public:
    float timeLife = 3;
    float deltaY = 1;  // rise per reference frame (GameSattings::NormDeltaTime)
    float EndScale = 2;
    float LerpScaleFrom = 0;
    float LerpScaleTo = 0;
    float currentTimeLife = 0;
    // Fade the pictures of the whole tree out over the second half of the life.
    bool fadeOut = false;

    // Opacity the fade gives at the current age (1 without fading).
    float Alpha() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Fade(engine::GameObject& o, float alpha);
};
