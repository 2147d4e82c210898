// The buttons of the windows. Each sits beside an engine::UIButton (a
// collider and a click) or, for the 3D ones, takes the pointer itself:
//   BtnClose       closes (destroys) the window it sits in, after MyOnClick;
//   BtnEventNGUI   calls MyOnClick when clicked;
//   BtnEvent       a pressable 3D button: pressed/released looks, OnClick;
//   BtnEvents      an entry of the shop's list: pressed/released looks and a
//                  collider the not-enough window locks (LockBC);
//   MainMenuBtnInformer  opens a window of the stack (IsNext) or steps back.
//
//   auto* close = btn->AddComponent<BtnClose>();  // needs a UIButton beside it
//   close->MyOnClick = [] { ... };
#pragma once
#include <functional>

#include "core/pointer_handlers.h"
#include "core/vocabulary.h"
#include "engine/object.h"
#include "engine/render.h"

class MainMenuController;

// Subscribes `fn` to the click of the UIButton on `o` (added when missing).
void OnUIClick(engine::GameObject& o, std::function<void()> fn);

class BtnClose : public engine::Behaviour {
public:
    std::function<void()> MyOnClick;
    void OnCreate() override;
    void OnClick();
};

class BtnEventNGUI : public engine::Behaviour, public IBaseMouseUp {
public:
    std::function<void()> MyOnClick;
    void OnCreate() override;
    void OnClick();
    void OnPointerDown() override {}
    void OnPointerUp() override {}
};

class BtnEvent : public engine::Behaviour, public IBaseMouseUp {
public:
    engine::MaterialRef BigMat, SelectedMat;
    std::function<void()> OnClick;
    static bool IsValidTouchLayer(engine::Vec2 position);
    void OnPointerDown() override;
    void OnPointerUp() override;
};

class BtnEvents : public engine::Behaviour, public IBaseMouseUp, public ILockBoxCollider {
public:
    engine::MaterialRef BigMat, SelectedMat;
    // The list object (the entry's parent), known from the first frame on.
    engine::ObjRef items;
    void LockBC(bool val) override;
    void OnStart() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
};

class MainMenuBtnInformer : public engine::Behaviour {
public:
    bool IsNext = false;
    bool IsHideOld = true;
    MainMenuState NewState = MainMenuState::Start;
    MainMenuController* mmController() const;
    void OnCreate() override;
    void OnClick();
};
