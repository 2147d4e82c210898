// A click on a retained widget: the pointer pressed and released over the same
// object (the object itself or anything below it). A press that a drag source
// above the button turned into a drag (a scroll view, the map) is no click; a
// disabled collider gets no press at all, so it gets no click either.
//
//   auto* b = o->AddComponent<engine::UIButton>();   // beside a Collider
//   b->onClick.Add([] { ... });
#pragma once
#include "engine/event.h"
#include "engine/object.h"

namespace engine {

class UIButton : public Behaviour {
public:
    UIButton() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}

    Event<> onClick;
    bool isEnabled = true;

    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    bool down_ = false;
};

}  // namespace engine
