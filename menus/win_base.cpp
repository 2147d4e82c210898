/*
 * Hides marked scene objects and locks buttons while a window is open, then undoes both. Each
 * window remembers what it changed in its own lists, and Restore or Unlock walks those lists.
 * Windows kept by the stack undo their work in Shown(false), the message window when it is
 * destroyed.
 */
#include "menus/win_base.h"

#include <string>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_button.h"
#include "engine/ui_label.h"
#include "engine/world.h"
#include "menus/btn_events.h"
#include "menus/main_menu_controller.h"
#include "menus/main_menu.h"

void HideItem::OnStart() {
    if (!gameObject().GetComponent<engine::UIButton>()) return;
    const std::string name = gameObject().name;
    // The name is captured by copy because the handler runs long after this method has returned.
    OnUIClick(gameObject(), [name] { engine::Log::Error("OnClick ->>>" + name); });
}

void WinBase::Create() {
    std::vector<engine::Ref<HideItem>> found;
    for (engine::GameObject* o : world().Objects()) {
        // Objects already inactive are left out, so Restore can't show something that was hidden
        // before this window opened.
        if (o->isDestroying() || !o->activeInHierarchy()) continue;
        if (auto* h = o->GetComponent<HideItem>()) found.emplace_back(h);
    }
    if (found.empty()) return;  // keeps what an earlier run hid
    _hideItems = std::move(found);
    for (const engine::Ref<HideItem>& h : _hideItems)
        if (HideItem* item = h.get()) item->gameObject().SetActive(false);
}

void WinBase::Destroyed() { Restore(); }

void WinBase::Restore() {
    for (const engine::Ref<HideItem>& h : _hideItems)
        if (HideItem* item = h.get()) item->gameObject().SetActive(true);
    _hideItems.clear();
}

// --- choose currency ---

void WinChooseCurrency::OnStart() {
    if (!Desc || !LiksText || !RubinsText || !LiksBtn || !RubinsBtn)
        engine::Log::Error("WinChooseCurrency: a label or a button is not set");
}

void WinChooseCurrency::Shown(bool shown) {
    if (!started()) return;  // the first showing runs the creation step itself
    if (shown) Create();
    else Restore();
}

// --- not enough ---

void WinNotEnough::OnStart() {
    // The base step already runs Create, and LockBtns runs it again. The second run finds no
    // active HideItem and returns early, which leaves the first run's list whole.
    WinBase::OnStart();
    LockBtns();
}

void WinNotEnough::LockBtns() {
    Create();
    locked_.clear();
    for (engine::GameObject* o : world().Objects()) {
        // Direct children of the window are passed over, so its own buttons keep working.
        if (o->isDestroying() || o->parent() == &gameObject()) continue;
        for (BtnEvents* b : o->GetComponents<BtnEvents>()) {
            b->LockBC(false);
            // An object with two BtnEvents is listed twice; Unlock then just repeats the same
            // LockBC(true).
            locked_.push_back(o->ref());
        }
    }
}

void WinNotEnough::Shown(bool shown) {
    if (!started()) return;
    if (shown) {
        LockBtns();
    } else {
        Restore();
        Unlock();
    }
}

void WinNotEnough::Unlock() {
    for (const engine::ObjRef& r : locked_)
        if (engine::GameObject* o = r.get())
            for (BtnEvents* b : o->GetComponents<BtnEvents>()) b->LockBC(true);
    locked_.clear();
}

// --- message window ---

void Window::SetStr(int valInt, int /*minStars*/) {
    engine::UILabel* label = MessageFont.get();
    if (!label) {
        engine::Log::Error("MessageFont == null");
        return;
    }
    label->SetText(UnlockIslandText(valInt));
}

void Window::Destroyed() {
    // OnClose runs first, while the hidden items are still hidden and the islands still blocked.
    if (OnClose) OnClose();
    Restore();
    for (engine::GameObject* o : world().Objects())
        if (auto* island = o->GetComponent<LevelMenuBtn>()) island->isBlock = false;
}
