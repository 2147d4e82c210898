// The scene's window stack (tag-free; one live Instance per scene) and the
// informers that carry each window's own logic. Opening a window:
//
//   MainMenuController::Instance->ChangeState(MainMenuState::ShopWin, true, false);
//
// pushes the state, runs its informer's Show() and activates its window
// object; Back() hides and pops the top and shows the one below (its Show()
// runs again). Scenes fill `states` with one MenuStates per window; buttons
// drive the stack with MainMenuBtnInformer (menus/btn_events.h). The first
// frame opens the root state Start.
#pragma once
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "engine/object.h"
#include "menus/base_menu_controller.h"

namespace engine {
class UILabel;
}

// An informer: Show() and Hide() run when its state is shown or hidden.
class BaseControlInformer : public engine::Behaviour {
public:
    virtual void Show() {}
    virtual void Hide() {}
};

class StartInformer : public BaseControlInformer {};

// The locked island's message: "You are missing only 30@ to open the island".
class UnlockIslandsWinControlInformer : public BaseControlInformer {
public:
    engine::Ref<engine::UILabel> MessageFont;
    void Init(int valInt, int minStars);
    void Show() override {}
};

// The shop window's: swaps the level's takings board for the currency board
// while the shop is shown and reports the shop opening.
class ShopWinControlInformer : public BaseControlInformer {
public:
    engine::TemplateRef MenuTabloPref;
    engine::ObjRef _menuTabloObj;
    engine::ObjRef GameTablo;
    bool isShowGameTablo = true;

    void Show() override;
    void Hide() override { ShowGameTablo(); }
    void ShowMenuTablo();
    void HideGameTablo();
    void ShowGameTablo();
};

class WinChooseControlInformer : public BaseControlInformer {};

class WinNotEnoughControlInformer : public BaseControlInformer {
public:
    engine::Ref<engine::UILabel> msg;
    void SetPrefixTest(const std::string& prefix);
};

// One window of the stack: its root object, its state and its informer.
struct MenuStates {
    engine::ObjRef go;
    MainMenuState state = MainMenuState::Start;
    engine::Ref<BaseControlInformer> control;
};

class MainMenuController : public BaseMenuController<MainMenuState> {
public:
    static inline engine::Ref<MainMenuController> Instance;
    std::vector<MenuStates> states;

    void ChangeState(MainMenuState state, bool visible, bool isHideOld) override;
    void Back() override;
    void BackToRoot();
    BaseControlInformer* GetInformer(MainMenuState state) const;
    // Esc on a window above the root steps back; false when only the root is open.
    bool BackByKey();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};

// The message the island windows show for `missing` stars.
std::string UnlockIslandText(int missing);
