/*
 * Keeps a scroll offset along one axis and turns it into the local position of a content object
 * under the panel. ScrollTo clamps the offset, and Apply writes the position; drags reach them
 * through Move.
 */
#include "engine/ui_scroll_view.h"

#include <algorithm>

#include "engine/render.h"
#include "engine/world.h"

namespace engine {

void UIScrollView::SetPanel(Vec2 size) {
    panel_ = size;
    ClipArea* clip = gameObject().GetComponent<ClipArea>();
    if (!clip) clip = gameObject().AddComponent<ClipArea>();
    clip->size = size;
    clip->center = {0, 0};
    Apply();
}

void UIScrollView::SetContentSize(Vec2 size) {
    contentSize_ = size;
    // Scrolling to the current offset again clamps it, in case the content became shorter.
    ScrollTo(offset_);
}

GameObject* UIScrollView::content() {
    if (GameObject* c = content_.get()) return c;
    GameObject* c = world().CreateObject("Content", &gameObject());
    c->layer = gameObject().layer;
    // Must be stored before Apply, which finds the content through this reference.
    content_ = c->ref();
    Apply();
    return c;
}

float UIScrollView::maxOffset() const {
    const float over = horizontal ? contentSize_.x - panel_.x : contentSize_.y - panel_.y;
    // Content 1200 high in a 400 panel scrolls by 800; content that fits gives 0, never a negative
    // bound for the clamp.
    return std::max(0.0f, over);
}

void UIScrollView::ScrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    Apply();
}

void UIScrollView::Move(Vec2 screenDelta) {
    // Pixels become world units, then panel units: 10 pixels at 2 units each under a scale of 0.5
    // scroll by 40.
    const float units = UnitsPerPixel(gameObject());
    const Vec3 s = gameObject().lossyScale();
    // A drag up shows what lies further down the list; a drag left, what lies to the right.
    const float along = horizontal ? -screenDelta.x * units / (s.x != 0 ? s.x : 1)
                                   : screenDelta.y * units / (s.y != 0 ? s.y : 1);
    const float before = offset_;
    ScrollTo(offset_ + along);
    if (offset_ == before) glide.Stop();  // at an end: no glide into the wall
}

void UIScrollView::Apply() {
    GameObject* c = content_.get();
    if (!c) return;
    if (horizontal) c->localPosition = {-panel_.x / 2 - offset_, 0, c->localPosition.z};
    else c->localPosition = {0, panel_.y / 2 + offset_, c->localPosition.z};
}

}  // namespace engine
