/*
 * Drives the scene's windows as a stack: ChangeState shows or hides one state's informer and
 * object, and Back uses it again to bring up the window below. The informers hold what a window
 * does on the way in and out. The shop's informer swaps two boards, and isShowGameTablo records
 * which side of the swap is current, so a repeated swap is skipped. Instance has to be set in
 * OnCreate before OnStart opens the root state.
 */
#include "menus/main_menu_controller.h"

#include "analytics/face_book_main.h"
#include "core/game_sattings.h"
#include "engine/log.h"
#include "engine/ui_label.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "menus/win_base.h"

namespace {

// The search resumes after the inserted text, so a replacement that itself contains the pattern is
// not replaced again.
void Replace(std::string& s, const std::string& what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

void SetActiveTree(engine::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

// The first two placeholders become plain spaces and only {2} carries the number: with 30 missing,
// "only{1}{2}" turns into "only 30".
std::string UnlockIslandText(int missing) {
    std::string s = GameSattings::UnlockIsland;
    Replace(s, "{0}", " ");
    Replace(s, "{1}", " ");
    Replace(s, "{2}", std::to_string(missing));
    return s;
}

// --- informers ---

void UnlockIslandsWinControlInformer::Init(int valInt, int /*minStars*/) {
    engine::UILabel* label = MessageFont.get();
    if (!label) {
        engine::Log::Error("MessageFont == null");
        return;
    }
    label->SetText(UnlockIslandText(valInt));
}

void WinNotEnoughControlInformer::SetPrefixTest(const std::string& prefix) {
    if (engine::UILabel* label = msg.get()) label->SetText("to buy not have enough " + prefix);
}

void ShopWinControlInformer::Show() {
    if (!GameTablo) {
        if (engine::GameObject* t = world().FindWithTag("Tablo")) GameTablo = t->ref();
    }
    ShowMenuTablo();
    if (FaceBookMain::Instance) FaceBookMain::Instance->LogOpenShopEvent();
}

// Show can run again with no Hide in between, when a window above the shop closes. The flag then
// stops a second currency board from being made.
void ShopWinControlInformer::ShowMenuTablo() {
    if (!isShowGameTablo) return;
    isShowGameTablo = false;
    HideGameTablo();
    if (MenuTabloPref) _menuTabloObj = world().Instantiate(MenuTabloPref, {0, 0, 0})->ref();
}

void ShopWinControlInformer::HideGameTablo() {
    if (!GameTablo) {
        if (engine::GameObject* t = world().FindWithTag("Tablo")) GameTablo = t->ref();
    }
    SetActiveTree(GameTablo.get(), false);
}

// There are two ways back: a takings board that still exists is switched on again and that is all,
// otherwise the won-day screen is restored. The flag makes a Hide without an earlier swap do
// nothing.
void ShopWinControlInformer::ShowGameTablo() {
    if (isShowGameTablo) return;
    isShowGameTablo = true;
    if (engine::GameObject* board = _menuTabloObj.get()) world().Destroy(board);
    _menuTabloObj = {};
    if (engine::GameObject* t = GameTablo.get()) {
        t->SetActive(true);
        return;
    }
    // The day has ended and its board is gone: back to the won-day screen.
    GameMenu* menu = GameMenu::Instance.get();
    if (!menu) return;
    SetActiveTree(menu->StarsObj.get(), true);
    menu->ShowFon();
    menu->isShowLevelMenu = true;
}

// --- the controller ---

void MainMenuController::ChangeState(MainMenuState state, bool visible, bool isHideOld) {
    BaseMenuController::ChangeState(state, visible, isHideOld);
    // The first entry for the state wins, as the loop returns after it; a later entry with the
    // same state is not reached.
    for (const MenuStates& s : states) {
        if (s.state != state) continue;
        if (BaseControlInformer* informer = s.control.get()) {
            if (visible) informer->Show();
            else informer->Hide();
        }
        engine::GameObject* go = s.go.get();
        SetActiveTree(go, visible);
        // The windows are told after the switch, so Shown runs when the tree already has its new
        // active state.
        if (go)
            for (engine::GameObject* o : world().Objects())
                if (o->IsChildOf(go))
                    for (WinBase* w : o->GetComponents<WinBase>()) w->Shown(visible);
        return;
    }
}

void MainMenuController::Back() {
    if (StackCall.size() < 2) {
        engine::Log::Warning("Menu stack: Back with no window above the root; nothing changes");
        return;
    }
    // The order matters: ChangeState pushes the state it shows, so the window below would lie on
    // the stack twice. The last pop drops that extra entry.
    HideCurrent();
    ChangeState(CurrentState(), true, false);
    StackCall.pop_back();
}

// The size test ends the loop when the bottom entry is not Start, since Back changes nothing there
// and the loop would not finish.
void MainMenuController::BackToRoot() {
    while (CurrentState() != MainMenuState::Start && StackCall.size() >= 2) Back();
}

bool MainMenuController::BackByKey() {
    if (StackCall.size() < 2) return false;
    Back();
    return true;
}

BaseControlInformer* MainMenuController::GetInformer(MainMenuState state) const {
    for (const MenuStates& s : states)
        if (s.state == state) return s.control.get();
    return nullptr;
}

void MainMenuController::OnCreate() {
    if (Instance && Instance.get() != this) {
        // A second controller takes its whole tree with it, from the topmost parent down, and
        // leaves the first one as Instance.
        engine::GameObject* root = &gameObject();
        while (root->parent()) root = root->parent();
        world().Destroy(root);
        return;
    }
    Instance = this;
}

void MainMenuController::OnStart() {
    // A duplicate that still gets its start call must not open the root state a second time.
    if (Instance.get() != this) return;
    ChangeState(MainMenuState::Start, true, false);
}

void MainMenuController::OnDestroyed() {
    // Only the owner clears Instance, so the end of a duplicate does not cut off the live
    // controller.
    if (Instance.get() == this) Instance = nullptr;
}
