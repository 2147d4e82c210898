// A scroll view: a panel whose ClipArea clips what its content draws and lets
// the pointer hit the content's colliders only inside the panel, and a content
// object below it that a finger drag moves (with momentum) within its bounds.
// Entries are children of the content; buttons on them ignore a press that
// became a drag (engine/ui_button.h).
//
//   GameObject* panel = world.CreateObject("List", window);
//   auto* view = panel->AddComponent<engine::UIScrollView>();
//   view->SetPanel({600, 400});            // the visible window, in the panel's units
//   panel->AddComponent<engine::Collider>()->size = {600, 400};  // drags in the gaps
//   GameObject* row = world.CreateObject("Row", view->content());
//   view->SetContentSize({600, 1200});     // grows downwards from the panel's top
//
// The content's local position is its scroll offset: 0 shows its top at the
// panel's top (vertical) or its left at the panel's left (horizontal).
#pragma once
#include "engine/math.h"
#include "engine/ui_drag.h"

namespace engine {

class UIScrollView : public UIDragSource {
public:
    bool horizontal = false;
    bool vertical = true;

    // Sets the clip (the panel's ClipArea, made if missing) to `size`, centred.
    void SetPanel(Vec2 size);
    Vec2 panelSize() const { return panel_; }
    // The size of what the content holds; the scroll range is what does not fit.
    void SetContentSize(Vec2 size);
    Vec2 contentSize() const { return contentSize_; }
    // The object that holds the entries (made on first use).
    GameObject* content();
    // Scroll offset along the axis, 0 to maxOffset() (units of the panel).
    float offset() const { return offset_; }
    float maxOffset() const;
    void ScrollTo(float offset);
    // Moves the offset by a screen drag (what the finger does).
    void DragBy(Vec2 screenDelta) { Move(screenDelta); }

    void OnCreate() override { content(); }

protected:
    void Move(Vec2 screenDelta) override;

private:
    void Apply();
    ObjRef content_;
    Vec2 panel_{100, 100};
    Vec2 contentSize_{0, 0};
    float offset_ = 0;
};

}  // namespace engine
