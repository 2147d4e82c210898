/*
 * Runs an immediate-mode GUI: each pass calls the joined behaviours, whose button and texture
 * calls rebuild the lists of quads and clickable areas. Presses and releases are tested against
 * the areas from the latest pass. A completed click waits for the next pass, where the button with
 * the same rect returns true once. A button is known by its rect alone, so it must keep that rect
 * from press to answer.
 */
#include "engine/gui.h"

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

ButtonStyle ButtonStyle::FromMaterial(const Material& material, std::string name) {
    ButtonStyle s;
    s.name = name.empty() ? material.name : std::move(name);
    s.normal = material.texture;
    s.color = material.color;
    return s;
}

// Flips a rect measured down from the top edge into one measured up from the bottom. On a screen
// 600 high, y 10 with height 50 becomes 600 - 10 - 50 = 540.
Rect Gui::FromTopLeft(Rect r, int screenHeight) {
    return {r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height};
}

Rect Gui::TopLeft(float x, float y, float width, float height) const {
    return FromTopLeft({x, y, width, height}, screenHeight_);
}

bool Gui::ClipArea(Rect rect, Rect& area) const {
    // The top of the stack is already cut by the clips around it, so one intersection is enough.
    area = clipStack_.empty() ? rect : Rect::Intersect(rect, clipStack_.back());
    return area.width > 0 && area.height > 0;
}

void Gui::AddQuad(Rect rect, const Texture* texture, Color color, std::string_view name) {
    // Quads from earlier passes stay in the vector as spares; only the first quadCount_ entries
    // belong to this pass.
    if (quadCount_ == quads_.size()) quads_.emplace_back();
    Quad& q = quads_[quadCount_++];
    q.rect = rect;
    q.texture = texture;
    q.color = color;
    q.clipped = !clipStack_.empty();
    q.clip = q.clipped ? clipStack_.back() : Rect{};
    q.name.assign(name.data(), name.size());  // the spare string's capacity is reused
}

bool Gui::Button(Rect rect, const ButtonStyle& style) {
    Rect area;
    const bool hittable = ClipArea(rect, area);
    if (hittable) buttons_.push_back({rect, area});
    const bool inside = hittable && area.Contains(pointer_);
    const bool held = active_ && activeRect_ == rect;

    const Texture* hover = style.hover ? style.hover : style.normal;
    const Texture* pressed = style.pressed ? style.pressed : hover;
    const Texture* look = style.normal;
    // While a press is held, no other button shows its hover look, and the held one looks normal
    // when the pointer has left it.
    if (held && inside)
        look = pressed;
    else if (inside && !active_)
        look = hover;
    AddQuad(rect, look, style.color, style.name);

    // The pointer is not tested again: TakeRelease already did that. If two buttons share a rect,
    // the one drawn first gets the click.
    if (clicked_ && clickedRect_ == rect) {
        clicked_ = false;  // one press, one answer
        return true;
    }
    return false;
}

void Gui::DrawTexture(Rect rect, const Texture* texture, Color color, std::string_view name) {
    AddQuad(rect, texture, color, name);
}

void Gui::BeginClip(Rect rect) {
    clipStack_.push_back(clipStack_.empty() ? rect : Rect::Intersect(rect, clipStack_.back()));
}

void Gui::EndClip() {
    if (clipStack_.empty()) {
        Log::Warning("Gui: EndClip without BeginClip");
        return;
    }
    clipStack_.pop_back();
}

void Gui::Join(Behaviour& b) {
    if (Joined(b)) return;
    joined_.emplace_back(&b);
}

void Gui::Leave(Behaviour& b) {
    // During a pass the entry is only cleared, because erasing it would shift the list that
    // RunPass is indexing; RunPass erases it at the end.
    for (Ref<Behaviour>& r : joined_)
        if (r == &b) r = nullptr;
    if (!running_) std::erase_if(joined_, [](const Ref<Behaviour>& r) { return !r; });
}

bool Gui::Joined(const Behaviour& b) const {
    for (const Ref<Behaviour>& r : joined_)
        if (r.get() == &b) return true;
    return false;
}

bool Gui::OverButton(Vec2 screen) const {
    for (const Hit& h : buttons_)
        if (h.area.Contains(screen)) return true;
    return false;
}

bool Gui::TakePress(Vec2 screen) {
    // The button drawn last lies on top.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        if (!it->area.Contains(screen)) continue;
        active_ = true;
        activeRect_ = it->rect;
        return true;
    }
    return false;
}

// True means the release ended a button press, even if it made no click because the pointer had
// left the button or the button is no longer drawn.
bool Gui::TakeRelease(Vec2 screen) {
    if (!active_) return false;
    active_ = false;
    for (const Hit& h : buttons_) {
        if (h.rect == activeRect_ && h.area.Contains(screen)) {
            clicked_ = true;
            clickedRect_ = activeRect_;
            break;
        }
    }
    return true;
}

void Gui::RunPass(World& world) {
    screenWidth_ = world.screenWidth();
    screenHeight_ = world.screenHeight();
    pointer_ = world.pointerScreen();
    quadCount_ = 0;
    buttons_.clear();
    clipStack_.clear();

    running_ = true;
    // Joined during the pass: from the next pass on.
    const std::size_t n = joined_.size();
    // Indexing up to the old size stays valid when a callback joins another behaviour and the
    // vector reallocates.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = joined_[i].get();
        if (!b || !b->enabled || !b->created_) continue;
        const GameObject& o = b->gameObject();
        if (o.isDestroying() || !o.activeInHierarchy()) continue;
        b->OnGui(*this);
    }
    running_ = false;

    if (!clipStack_.empty()) {
        Log::Warning("Gui: a clip was begun and not ended");
        clipStack_.clear();
    }
    // A release answered by no button this frame is gone: the button went away.
    clicked_ = false;
    // Left during the pass, or destroyed: the entries read as none.
    std::erase_if(joined_, [](const Ref<Behaviour>& r) { return !r; });
}

// Drops the drawn quads, the clickable areas and any held press or waiting click. Joined
// behaviours stay, so the next pass draws them again.
void Gui::Forget() {
    quadCount_ = 0;
    buttons_.clear();
    clipStack_.clear();
    active_ = false;
    clicked_ = false;
}

}  // namespace engine
