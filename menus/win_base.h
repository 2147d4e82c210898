// Windows and what hides under them. A WinBase window hides every active
// HideItem of the scene when its object is made and brings them back when it
// is destroyed. The choose-currency and not-enough windows of a purchase stay
// in their scene and are only shown and hidden by the stack, so they bring
// back what they hid (and unlock the list entries) when they are hidden
// by the stack (MainMenuController calls Shown(false) on the windows in a
// state's object when it hides it, Shown(true) when it shows it again).
//
//   GameObject* win = world.CreateObject("NotEnough", canvas);
//   win->AddComponent<WinNotEnough>();         // hides the HideItems on creation
//   auto* w = win->AddComponent<Window>();     // a message window
//   w->MessageFont = label; w->SetStr(30, 40);
#pragma once
#include <functional>
#include <vector>

#include "engine/object.h"

namespace engine {
class UILabel;
class UIButton;
}
class BtnEventNGUI;

// Marks a scene object that disappears while a window is open.
class HideItem : public engine::Behaviour {
public:
    HideItem() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}
    void OnStart() override;  // hooks the click log of a button beside it
};

class WinBase : public engine::Behaviour {
    friend class MainMenuController;
public:
    std::vector<engine::Ref<HideItem>> _hideItems;

    // The creation step runs when the window is first shown (its object's
    // first frame), not while it waits hidden in its scene.
    void OnStart() override { Create(); }
    void OnDestroyed() override { Destroyed(); }
    // The stack showed or hid the window's object.
    virtual void Shown(bool /*shown*/) {}

protected:
    // Remembers every active HideItem of the scene and hides it.
    virtual void Create();
    // Shows the remembered HideItems whose objects still exist.
    virtual void Destroyed();
    void Restore();
};

// Asks which currency to pay with; filled by the shop's purchase.
class WinChooseCurrency : public WinBase {
public:
    engine::Ref<engine::UILabel> Desc, LiksText, RubinsText;
    engine::Ref<BtnEventNGUI> LiksBtn, RubinsBtn;

    void OnStart() override;
    // Hidden by the stack: what it hid comes back; shown again: hidden again.
    void Shown(bool shown) override;

protected:
    void Destroyed() override {}
};

// "to buy not have enough ...": locks the shop's list entries while shown.
class WinNotEnough : public WinBase {
public:
    void OnStart() override;
    void LockBtns();
    // Hidden by the stack: the hidden items and the list entries come back;
    // shown again: hidden and locked again.
    void Shown(bool shown) override;

protected:
    void Destroyed() override {}

private:
    std::vector<engine::ObjRef> locked_;
    void Unlock();
};

// A message window (the island-unlock message): destroyed to close.
class Window : public WinBase {
public:
    engine::Ref<engine::UILabel> MessageFont;
    std::function<void()> OnClose;
    void SetStr(int valInt, int minStars);

protected:
    void Destroyed() override;
};
