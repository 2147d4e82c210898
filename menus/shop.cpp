/*
 * Leads the player into the shop and out again, with the window stack deciding whether a move is
 * allowed. Opening needs a stack with nothing above its root; leaving needs the shop window on
 * top. ShopStarBtn hides the won-day screen once GameMenu reports the shop as open, and puts it
 * back when a Shop object raises OnDest. Shop itself keeps the takings board and the customers'
 * generator switched off from its start until it is destroyed.
 */
#include "menus/shop.h"

#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "menus/btn_events.h"
#include "menus/main_menu_controller.h"

namespace {

MainMenuController* Stack() { return MainMenuController::Instance.get(); }

}  // namespace

bool OpenShopWindow() {
    MainMenuController* stack = Stack();
    if (!stack) {
        engine::Log::Warning("Shop: this scene has no menu stack; the shop does not open");
        return false;
    }
    // An open shop counts as success, so a second press reports true without pushing the state
    // again.
    if (stack->CurrentState() == MainMenuState::ShopWin) return true;
    if (stack->StackCall.size() > 1) {
        engine::Log::Warning("Shop: another window is open; the shop does not open over it");
        return false;
    }
    stack->ChangeState(MainMenuState::ShopWin, true, false);
    return true;
}

// --- ShopBack ---

void ShopBack::OnCreate() {
    // The handler holds a Ref instead of a bare pointer, so a click that comes after the component
    // is gone finds null and does nothing.
    engine::Ref<ShopBack> self(this);
    OnUIClick(gameObject(), [self] {
        if (ShopBack* b = self.get()) b->OnClick();
    });
}

void ShopBack::OnClick() { LeaveShop(); }

void LeaveShop() {
    MainMenuController* stack = Stack();
    if (!stack || stack->CurrentState() != MainMenuState::ShopWin) return;
    // The stack steps back first: hiding the shop window can set isShowLevelMenu through its
    // informer's ShowGameTablo, and the test at the end of this function reads that flag.
    stack->Back();
    GameMenu* menu = GameMenu::Instance.get();
    if (!menu) return;
    menu->SetIsShowShop(false);
    // Back on the won-day screen: the stand stays paused under it.
    if (menu->isShowLevelMenu) menu->Pause();
}

// --- ShopEscape ---

bool ShopEscape::OnMessage(std::string_view name) {
    if (name != "OnBack") return false;
    MainMenuController* stack = Stack();
    if (!stack) return false;
    const MainMenuState top = stack->CurrentState();
    if (top == MainMenuState::ShopWin) {
        LeaveShop();
        return true;
    }
    // Besides the shop itself, only these two windows step back here; with another state on top,
    // the root included, the message is reported as not handled.
    if (top != MainMenuState::WinChooseCurrency && top != MainMenuState::WinNotEnough) return false;
    stack->Back();
    return true;
}

// --- ShopStarBtn ---

void ShopStarBtn::OnCreate() {
    engine::Ref<ShopStarBtn> self(this);
    OnUIClick(gameObject(), [self] {
        if (ShopStarBtn* b = self.get()) b->OnClick();
    });
}

void ShopStarBtn::OnStart() {
    if (engine::GameObject* o = world().FindWithTag("_GameMenu")) _gm = o->GetComponent<GameMenu>();
}

void ShopStarBtn::OnClick() {
    GameMenu* gm = _gm.get();
    if (!gm || gm->isShowShop() || gm->_loadLevel != Levels::none) return;
    gm->ShowShop();
    if (!gm->isShowShop()) return;  // the shop could not open: the won-day screen stays
    if (engine::GameObject* stars = gm->StarsObj.get()) stars->SetActive(false);
    gm->HideFon();
    gm->isShowLevelMenu = false;
    // If ShopGO carries a Shop, its destruction brings the won-day screen back through OnDest. The
    // handler is added only after the shop has opened, so a refused click leaves none behind.
    if (engine::GameObject* shop = gm->ShopGO.get())
        if (auto* s = shop->GetComponent<Shop>()) {
            engine::Ref<ShopStarBtn> self(this);
            s->OnDest.Add([self] {
                if (ShopStarBtn* b = self.get()) b->OnDest();
            });
        }
}

// Undoes the three changes OnClick made to the won-day screen: the stars, the backdrop call and
// the flag.
void ShopStarBtn::OnDest() {
    GameMenu* gm = _gm.get();
    if (!gm) return;
    if (engine::GameObject* stars = gm->StarsObj.get()) stars->SetActive(true);
    gm->ShowFon();
    gm->isShowLevelMenu = true;
}

// --- Shop ---

void Shop::OnStart() {
    // The reference is kept before the object is switched off, so OnDestroyed can switch on the
    // very same one.
    if (auto* people = world().FindObjectOfType<GeneratePeople>()) {
        _generatePeople = people->gameObject().ref();
        people->gameObject().SetActive(false);
    }
    if (engine::GameObject* t = world().FindWithTag("Tablo")) GameTablo = t->ref();
    ShowMenuTablo();
}

// OnDest comes last, so its listeners run when the takings board and the customers are already
// back.
void Shop::OnDestroyed() {
    ShowGameTablo();
    if (engine::GameObject* people = _generatePeople.get()) people->SetActive(true);
    OnDest.Raise();
}

void Shop::ShowMenuTablo() {
    HideGameTablo();
    // The test for an existing board lets this be called repeatedly without stacking up copies;
    // HideMenuTablo empties the reference so that a new board can be made later.
    if (MenuTabloPref && !_menuTabloObj) {
        if (engine::GameObject* board = world().Instantiate(MenuTabloPref, {0, 0, 0})) _menuTabloObj = board->ref();
    }
}

void Shop::HideMenuTablo() {
    if (engine::GameObject* board = _menuTabloObj.get()) world().Destroy(board);
    _menuTabloObj = {};
}

void Shop::ShowGameTablo() {
    HideMenuTablo();
    if (engine::GameObject* t = GameTablo.get()) t->SetActive(true);
}

void Shop::HideGameTablo() {
    if (engine::GameObject* t = GameTablo.get()) t->SetActive(false);
}
