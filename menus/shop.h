// The shop's ways in and out of a working day: the back button of the shop
// window (ShopBack), Esc while the shop is open (ShopEscape), the won-day screen's shop button (ShopStarBtn), and the
// older self-contained shop object (Shop) that swaps the takings board for the
// currency board and holds the customers back while it exists.
#pragma once
#include <functional>

#include "core/pointer_handlers.h"
#include "engine/event.h"
#include "engine/object.h"

class GameMenu;

class ShopBack : public engine::Behaviour {
public:
    // Leaves the shop: the window steps back in the menu stack and the stand
    // comes back. Only while the shop window is the top of the stack, so a
    // double click, or a click under a purchase window, does nothing more.
    void OnClick();
    void OnCreate() override;
};

// Esc (a phone's back button) while the shop is open: the top window steps
// back as its close or OK button does, and on the shop window itself the shop
// is left as by its back button. Sits on the shop windows' common parent,
// which stays active while windows over the shop hide the back button.
class ShopEscape : public engine::Behaviour {
public:
    ShopEscape() : Behaviour(NoFrameSteps{}) {}
    void OnUpdate() final {}
    void OnLateUpdate() final {}
    bool OnMessage(std::string_view name) override;
};

class ShopStarBtn : public engine::Behaviour, public IBaseMouseUp {
public:
    engine::Ref<GameMenu> _gm;

    void OnStart() override;
    void OnCreate() override;
    void OnClick();
    void OnDest();
    // The click of its button runs OnClick; the release itself adds nothing.
    void OnPointerUp() override {}
};

class Shop : public engine::Behaviour {
public:
    engine::TemplateRef MenuTabloPref;
    engine::ObjRef _menuTabloObj;
    engine::ObjRef GameTablo;
    engine::ObjRef _generatePeople;
    engine::Event<> OnDest;

    void OnStart() override;
    void OnDestroyed() override;
    void ShowMenuTablo();
    void HideMenuTablo();
    void ShowGameTablo();
    void HideGameTablo();
};

// Opens the shop window of the scene's menu stack unless a window is open
// above its root already (a second press of a shop button). Returns whether
// the shop window is now the top of the stack.
bool OpenShopWindow();
// Leaves the shop (ShopBack's click): only while the shop window is the top.
void LeaveShop();
