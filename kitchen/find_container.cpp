#include "kitchen/find_container.h"

#include "engine/render.h"
#include "engine/world.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/container.h"
#include "kitchen/point_info.h"
#include "kitchen/trash.h"

namespace {

// The food items carrying one of the tags, tag by tag in list order, each in
// creation order. Do not keep the result past the call.
void CollectTagged(const engine::World& world, const std::vector<std::string>& tags,
                   std::vector<engine::GameObject*>& out) {
    out.clear();
    std::vector<engine::GameObject*> one;
    for (const std::string& tag : tags) {
        world.FindObjectsWithTag(tag, one);
        out.insert(out.end(), one.begin(), one.end());
    }
}

engine::MaterialRef CurrentMaterial(const engine::GameObject& o) {
    if (auto* r = o.GetComponent<engine::MeshRenderer>()) return r->sharedMaterial();
    return nullptr;
}

}  // namespace

void FindContainer::OnStart() {
    if (FindTagName.empty()) FindTagName.push_back("Button");
}

void FindContainer::OnPointerDown() {
    ++presses_;
    if (paused) return;
    ++MouseDown;
    OnTouchEvents::CurrentComponetDreamState = DreamType::None;
    OnTouchEvents::CurrentComponetState = NewState;
}

void FindContainer::OnUpdate() {
    if (ClickFirstTime > TimeOuteDblClick) {
        ClickFirstTime = 0;
        MouseDown = 0;
    }
    ClickFirstTime += deltaTime();
}

void FindContainer::RunReleaseFirst() {
    if (releasedPress_ != presses_) OnPointerUp();
}

int FindContainer::CookingState() const {
    if (auto* grill = gameObject().GetComponent<ChangeColorObj>()) return grill->currentState;
    return 0;
}

void FindContainer::ConsumeFromSlot() {
    engine::GameObject& self = gameObject();
    engine::GameObject* parent = self.parent();
    PointInfo* slot = parent ? parent->GetComponent<PointInfo>() : nullptr;
    if (!slot) return;  // a bottle stays
    slot->RemoveComponent();
    world().Destroy(&self);
}

bool FindContainer::Offer(bool onlyEntered) {
    std::vector<engine::GameObject*> items;
    CollectTagged(world(), FindTagName, items);
    if (items.empty()) return false;
    const engine::MaterialRef material = CurrentMaterial(gameObject());
    const int state = CookingState() + 1;
    for (engine::GameObject* item : items) {
        auto* container = item->GetComponent<Container>();
        if (!container) continue;
        const bool taken = onlyEntered ? container->ChangeState(NewState, material, state)
                                       : container->NewState(NewState, material, state);
        if (taken) {
            ConsumeFromSlot();
            return true;
        }
    }
    return false;
}

void FindContainer::OnPointerUp() {
    if (releasedPress_ == presses_) return;  // this press's drop already ran
    releasedPress_ = presses_;
    if (paused) return;

    engine::GameObject& self = gameObject();
    if (!IsSauce())
        if (engine::GameObject* parent = self.parent()) self.SetPosition(parent->position());

    const bool placed = Offer(true);
    OnTouchEvents::CurrentComponetState = StatesContainer::None;
    // Nothing is held any more, so no food item may stay lit up as if it would
    // take it. A taker already went dark; one whose tags this object does not
    // go into (a plate under a sauce bottle) is let go here. The trash can
    // stays entered for the throw-away that follows.
    if (dynamic_cast<Container*>(OnTouchEvents::BufferMouseExit())) OnTouchEvents::SetBufferMouseExit(nullptr);

    // An odd count starts the window at this release; an even one (a second
    // press inside the window, or a press held across the window's end) makes
    // a release that placed nothing a double tap.
    if (MouseDown % 2 != 0) {
        ClickFirstTime = 0;
    } else if (ClickFirstTime <= TimeOuteDblClick && !placed) {
        DblClick();
        ClickFirstTime = 0;
    }
}

void FindContainer::DblClick() {
    if (IsSauce()) return;
    // Over the trash can the release throws the object away instead. The can
    // stays stored as the last entered target after the finger has left it,
    // so only a can that the pointer is over now stops the double tap.
    if (auto* trash = dynamic_cast<Trash*>(OnTouchEvents::BufferMouseExit()); trash && trash->IsMouseEnter) return;
    if (auto* grill = gameObject().GetComponent<ChangeColorObj>()) grill->SetNormalMaterial();
    Offer(false);
}
