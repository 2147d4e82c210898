// The fryer: a tap sinks the basket, and after the frying time a fries
// portion appears in every free fries slot and the basket comes up again.
// Not pause-aware: a batch goes on frying while the menu is open.
#pragma once
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"

class Potatoes : public engine::Behaviour {
public:
    std::string FindContentTazTagName = "ContentTaz";
    std::string FindPointFrenchFriesTagName = "PointFrenchFries";
    std::vector<engine::ObjRef> ContentTaz;  // the basket contents, found at start
    float cookingTime = 3;
    float curCookingTime = 0;
    bool start = false;
    float oldZ = 0;

    // Optional sounds (from the scene data): a loop while frying, and a short
    // one when the portions are out.
    engine::ClipRef FryClip;
    engine::ClipRef ReadyClip;
    // Created with the fryer. Do not store past the object.
    engine::AudioSource* AudioSource = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPointerDown() override;

    void AddFrenchFries();
    // Sinks the contents (depth 9) when idle and asked to show; raises them
    // (back to oldZ) while frying and asked to hide.
    void ReShowContent(bool show);

    // Depth of the sunk basket contents.
    static constexpr float SunkZ = 9;
};
