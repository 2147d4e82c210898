/*
 * Turns clicks and pointer presses into callbacks, window closing and menu navigation. BtnClose,
 * BtnEventNGUI and MainMenuBtnInformer subscribe to a UIButton in OnCreate through OnUIClick,
 * whereas BtnEvent and BtnEvents react to the pointer directly and swap materials.
 * MainMenuBtnInformer drives the window stack through the shared MainMenuController instance.
 */
#include "menus/btn_events.h"

#include "engine/ui_button.h"
#include "engine/ui_camera.h"
#include "engine/world.h"
#include "menus/main_menu_controller.h"

void OnUIClick(engine::GameObject& o, std::function<void()> fn) {
    auto* b = o.GetComponent<engine::UIButton>();
    if (!b) b = o.AddComponent<engine::UIButton>();
    b->onClick.Add(std::move(fn));
}

namespace {

void SetLook(engine::GameObject& o, const engine::MaterialRef& m) {
    if (!m) return;
    if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(m);
}

}  // namespace

void BtnClose::OnCreate() {
    // The stored handler keeps a Ref and checks it at each click instead of holding a bare
    // pointer, since the button could outlive this behaviour.
    engine::Ref<BtnClose> self(this);
    OnUIClick(gameObject(), [self] {
        if (BtnClose* b = self.get()) b->OnClick();
    });
}

void BtnClose::OnClick() {
    engine::GameObject* parent = gameObject().parent();
    if (!parent) return;
    // Runs before the destroy, so the callback still finds the window in place. Without a parent
    // the callback is skipped too.
    if (MyOnClick) MyOnClick();
    world().Destroy(parent);
}

void BtnEventNGUI::OnCreate() {
    engine::Ref<BtnEventNGUI> self(this);
    OnUIClick(gameObject(), [self] {
        if (BtnEventNGUI* b = self.get()) b->OnClick();
    });
}

void BtnEventNGUI::OnClick() {
    if (MyOnClick) MyOnClick();
}

bool BtnEvent::IsValidTouchLayer(engine::Vec2 position) {
    return engine::IsValidTouchLayer(engine::CurrentWorld(), position);
}

void BtnEvent::OnPointerDown() {
    if (!IsValidTouchLayer(world().pointerScreen())) return;
    SetLook(gameObject(), BigMat);
}

void BtnEvent::OnPointerUp() {
    // Checked again because the pointer may have moved since the press; a rejected release does
    // not reach OnClick.
    if (!IsValidTouchLayer(world().pointerScreen())) return;
    SetLook(gameObject(), SelectedMat);
    if (OnClick) OnClick();
}

void BtnEvents::LockBC(bool val) {
    // The value goes straight into enabled, so true makes the entry clickable and false locks it.
    if (auto* c = gameObject().GetComponent<engine::Collider>()) c->enabled = val;
}

void BtnEvents::OnStart() {
    if (engine::GameObject* p = gameObject().parent()) items = p->ref();
}

void BtnEvents::OnPointerDown() {
    if (items) SetLook(gameObject(), BigMat);
}

void BtnEvents::OnPointerUp() {
    if (items) SetLook(gameObject(), SelectedMat);
}

MainMenuController* MainMenuBtnInformer::mmController() const { return MainMenuController::Instance.get(); }

void MainMenuBtnInformer::OnCreate() {
    engine::Ref<MainMenuBtnInformer> self(this);
    OnUIClick(gameObject(), [self] {
        if (MainMenuBtnInformer* b = self.get()) b->OnClick();
    });
}

void MainMenuBtnInformer::OnClick() {
    MainMenuController* c = mmController();
    // Keeps a second click from pushing the same window twice. The test covers the back direction
    // as well, so NewState matters even when IsNext is false.
    if (!c || c->CurrentState() == NewState) return;
    if (IsNext) c->ChangeState(NewState, true, IsHideOld);
    else c->Back();
}
