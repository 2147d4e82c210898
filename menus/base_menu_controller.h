// The stack of window states behind the menus' windows, generic over the
// enumeration of states (the game uses MainMenuState). Opening a window
// pushes its state, stepping back pops it; what a state shows is the derived
// controller's business (MainMenuController binds states to windows).
//
// Back() and HideCurrent() are guarded: Back() needs a window above the root
// and HideCurrent() a state to hide; otherwise they log and change nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

template <class T>
class BaseMenuController : public engine::Behaviour {
public:
    std::vector<T> StackCall;  // bottom first

    T CurrentState() const { return StackCall.empty() ? T{} : StackCall.back(); }
    T OldState() const { return StackCall.size() >= 2 ? StackCall[StackCall.size() - 2] : T{}; }

    virtual void SetVisibleSubMenu(bool val, engine::GameObject* TableGO) {
        if (TableGO) TableGO->SetActive(val);
    }
    // Hides the top window first when asked to (it stays on the stack), then
    // pushes `state` when it is to be shown. visible = false never changes the stack.
    virtual void ChangeState(T state, bool visible, bool isHideOld) {
        if (visible && isHideOld && !StackCall.empty()) ChangeState(StackCall.back(), false, true);
        if (visible) StackCall.push_back(state);
    }
    // Hides and pops the top state and shows the one below again.
    virtual void Back() {
        if (StackCall.size() < 2) {
            engine::Log::Warning("Menu stack: Back with no window above the root; nothing changes");
            return;
        }
        HideCurrent();
        ChangeState(CurrentState(), true, false);  // shows the new top (pushed a second time)
        StackCall.pop_back();                      // and drops the duplicate
    }

    // Makes the template a child of `container`, at its origin, unscaled and unturned.
    engine::GameObject* GenerateDynamic(const engine::TemplateRef& tpl, engine::GameObject* container) {
        if (!tpl) return nullptr;
        engine::GameObject* o = world().Instantiate(tpl, container ? container->position() : engine::Vec3{});
        if (container) {
            o->SetParent(container, false);
            o->localPosition = {0, 0, 0};
            o->localScale = {1, 1, 1};
            o->localRotation = engine::Quat::Identity();
        }
        return o;
    }
    void HideCurrent() {
        if (StackCall.empty()) {
            engine::Log::Warning("Menu stack: HideCurrent on an empty stack");
            return;
        }
        ChangeState(StackCall.back(), false, true);
        StackCall.pop_back();
    }
};
