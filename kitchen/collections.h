// An ingredient tray: each tap hands out one new object into the first free
// slot among the tray's own slot children. Freezes with the game's pause.
#pragma once
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/event.h"
#include "engine/object.h"
#include "kitchen/on_pause.h"
#include "kitchen/point_info.h"

class Collections : public OnPause, public IBaseMouseUp {
public:
    // The tray's name for listeners ("PointRoll", "PointSausage", ...).
    std::string FindTagName = "PointMeat";
    // The slots, in child order, collected when the tray starts.
    std::vector<engine::Ref<PointInfo>> Points;
    // Raised with FindTagName after an object was handed out.
    engine::Event<const std::string&> OnMouseDownFromCollection;
    engine::ClipRef Clip;  // tap sound (scene data)
    // Created at start with Clip. Do not store past the object.
    engine::AudioSource* AudioSource = nullptr;

    void OnStart() override;
    void OnPointerDown() override;
    void OnPointerUp() override {}
};
