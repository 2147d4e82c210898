/*
 * Turns a click on the shop's buy button into a purchase, and swaps trays in the running level for
 * their enlarged versions. A click passes from OnClick to BuyItem, which chooses a currency or
 * opens a window to ask for one, and ends in Pay, which checks, charges and saves. The exchange
 * table links an item to a level test, a tray template and a scene tag. Both a purchase and
 * InstallBought reach that table through CheckItem. Bays is the memory between them: an item in it
 * is not applied again until InstallBought clears the list.
 */
#include "menus/buy_btn.h"

#include <algorithm>

#include "core/game_sattings.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kitchen/point_info.h"
#include "engine/ui_label.h"
#include "menus/btn_events.h"
#include "menus/items.h"
#include "menus/main_menu_controller.h"
#include "menus/win_base.h"
#include "menus/tablo_loader.h"
#include "progress/parser.h"

using engine::GameObject;

namespace {

bool HotDog(const LevelOrderItems& m) { return m.FoodMask().isHotDog; }
bool Hamburger(const LevelOrderItems& m) { return m.FoodMask().isHamburger; }
bool Fish(const LevelOrderItems& m) { return m.FoodMask().isDisheFish; }
// The plates serve several dish kinds, so one matching kind in the level's menu is enough.
bool AnyDish(const LevelOrderItems& m) {
    const FoodMask f = m.FoodMask();
    return f.isDisheFish || f.isDisheMushroom || f.isDisheRice || f.isDisheSteak;
}
bool Fries(const LevelOrderItems& m) { return m.Fries() != 0; }
bool Mushroom(const LevelOrderItems& m) { return m.FoodMask().isDisheMushroom; }
bool Steak(const LevelOrderItems& m) { return m.FoodMask().isDisheSteak; }

// The slots of a tray, in child order.
std::vector<PointInfo*> SlotsOf(GameObject& tray) {
    std::vector<PointInfo*> out;
    // Only direct children are visited, so a PointInfo placed deeper in the tray is not counted as
    // a slot.
    for (GameObject* child : tray.children())
        if (auto* p = child->GetComponent<PointInfo>()) out.push_back(p);
    return out;
}

// The first window behaviour of type W in the object of a stack state.
template <class W>
W* FindWindow(const MainMenuController& stack, MainMenuState state) {
    // The first entry with this state decides the result. If its object is gone, or neither it nor
    // a direct child has a W, the search ends with null and later entries are not tried.
    for (const MenuStates& s : stack.states) {
        if (s.state != state) continue;
        engine::GameObject* go = s.go.get();
        if (!go) return nullptr;
        if (auto* w = go->GetComponent<W>()) return w;
        for (engine::GameObject* child : go->children())
            if (auto* w = child->GetComponent<W>()) return w;
        return nullptr;
    }
    return nullptr;
}

int Index(ItemsType t) { return static_cast<int>(t); }

// The item's number is its index in Parser::ShopInfo. A negative number or one past the end counts
// as not bought.
bool Bought(ItemsType t) {
    const int i = Index(t);
    return i >= 0 && static_cast<std::size_t>(i) < Parser::ShopInfo.size() && Parser::ShopInfo[static_cast<std::size_t>(i)];
}

}  // namespace

// The tray column holds a pointer to a member, not a template, so one shared table serves every
// BuyBtn and the template is read from the object that does the exchange.
const std::array<BuyBtn::Exchange, 9>& BuyBtn::Exchanges() {
    static const std::array<Exchange, 9> table = {{
        {ItemsType::Sausages, HotDog, &BuyBtn::Sausages4x, "SausagesCollection"},
        {ItemsType::Meats, Hamburger, &BuyBtn::Meats4x, "MeatsCollection"},
        {ItemsType::SausagesButtom, HotDog, &BuyBtn::Rolls4x, "RollsCollection"},
        {ItemsType::MeatsButtom, Hamburger, &BuyBtn::Buttons4x, "ButtonsCollection"},
        {ItemsType::Fish, Fish, &BuyBtn::Fish4x, "FishCollection"},
        {ItemsType::Dishe, AnyDish, &BuyBtn::Dishe4x, "DisheCollection"},
        {ItemsType::FrenchFries, Fries, &BuyBtn::Potatoe6x, "PotatoesCollection"},
        {ItemsType::Mushroom, Mushroom, &BuyBtn::Mushroom4x, "MushroomsCollection"},
        {ItemsType::Steak, Steak, &BuyBtn::Steak4x, "SteakCollection"},
    }};
    return table;
}

// Null means the item has no tray to exchange; CheckItem then only records it.
const BuyBtn::Exchange* BuyBtn::ExchangeOf(ItemsType item) {
    for (const Exchange& e : Exchanges())
        if (e.item == item) return &e;
    return nullptr;
}

// --- installing ---

void BuyBtn::CheckItem(ItemsType item) {
    if (std::find(Bays.begin(), Bays.end(), item) != Bays.end()) return;
    if (const Exchange* e = ExchangeOf(item))
        if (e->usedBy(GameSattings::LevelOrderItems())) SetInSceneItem(this->*(e->tray), e->tag);
    // Recorded whether or not a tray was swapped. Fish bought during a hot-dog level changes
    // nothing in the scene, yet a second call for it returns at once.
    Bays.push_back(item);
}

void BuyBtn::SetInSceneItem(const engine::TemplateRef& prefub, const std::string& tagName) {
    engine::World& w = world();
    GameObject* old = w.FindWithTag(tagName);
    // Both checks come before any change, so a missing template or tag leaves the scene as it was.
    if (!prefub) {
        engine::Log::Error("prefub == null -> tagName = " + tagName);
        return;
    }
    if (!old) {
        engine::Log::Error("tagName = " + tagName);
        return;
    }
    GameObject* parent = old->parent();
    const engine::Vec3 at = old->position();
    // What the player has on the old tray's slots (a roll being put together,
    // a sausage on the grill) is taken over by the new tray's slots.
    std::vector<GameObject*> held;
    // Items are only collected here and handed over later, so the walk over each slot's children
    // is finished before anything moves.
    for (PointInfo* slot : SlotsOf(*old)) {
        if (!slot->Busy()) continue;
        for (GameObject* item : slot->gameObject().children())
            if (!item->isDestroying()) held.push_back(item);
    }
    GameObject* made = w.Instantiate(prefub, at, engine::Quat::Identity(), parent);
    // The old tray is destroyed last, so it stays in use when no new one could be made.
    if (!made) return;
    std::vector<PointInfo*> slots = SlotsOf(*made);
    std::size_t next = 0;
    // The index is not advanced after Hold; the loop relies on a filled slot reporting Busy. Two
    // held items and four free slots then fill slots 0 and 1.
    for (GameObject* item : held) {
        while (next < slots.size() && slots[next]->Busy()) ++next;
        if (next == slots.size()) {
            engine::Log::Warning("SetInSceneItem: the new " + tagName + " has no free slot for " + item->name +
                                 "; it goes with the old tray");
            continue;
        }
        slots[next]->Hold(*item);
    }
    w.Destroy(old);
}

void BuyBtn::InstallBought() {
    // A new level has its own trays, so items applied earlier must be forgotten or CheckItem would
    // skip them.
    Bays.clear();
    for (std::size_t i = 0; i < Parser::ShopInfo.size(); ++i)
        if (Parser::ShopInfo[i]) CheckItem(static_cast<ItemsType>(i));
}

// --- buying ---

void BuyBtn::OnClick() {
    if (items) BuyItem(items->currentSelectedType);
}

void BuyBtn::BuyItem(ItemsType /*item*/) {
    Items* list = items.get();
    if (!list) return;
    BtnItem* e = list->currentSelected.get();
    if (!e) {
        engine::Log::Warning("BuyBtn: no entry is selected; nothing bought");
        return;
    }
    // With 120 likes and 5 rubies the player is asked; with 120 and 0 the likes are paid directly.
    // An entry with both at 0 does nothing on a click.
    if (e->Liks != 0 && e->Ruby != 0) {
        OpenChooseCurrency(*e);
    } else if (e->Liks != 0) {
        BuyForLiks();
    } else if (e->Ruby != 0) {
        BuyForRuby();
    }
}

void BuyBtn::BuyForLiks() { Pay(Currency::Likes); }
void BuyBtn::BuyForRuby() { Pay(Currency::Rubies); }

bool BuyBtn::Refused(const BtnItem* e, int price, const char* currency) const {
    if (!e) {
        engine::Log::Warning("BuyBtn: no entry is selected; nothing bought");
        return true;
    }
    const std::string what = "BuyBtn: item " + std::to_string(Index(e->type));
    // Both sources are asked because SetIsReady keeps the flag only for an entry that has a ready
    // mark; the saved progress covers the others.
    if (e->isReady() || Bought(e->type)) {
        engine::Log::Warning(what + " is bought already; nothing spent");
        return true;
    }
    if (e->isLock()) {
        engine::Log::Warning(what + " is not sold before level " + std::to_string(e->AvailableFromLevel) +
                             "; nothing spent");
        return true;
    }
    // BuyForLiks and BuyForRuby can be called directly, so the price may be 0 here. A negative
    // price must not pass either, since Pay adds -price to the balance.
    if (price <= 0) {
        engine::Log::Warning(what + " has no price in " + currency + "; nothing spent");
        return true;
    }
    return false;
}

void BuyBtn::Pay(Currency currency) {
    if (_lockBuy) return;
    _lockBuy = true;
    Items* list = items.get();
    BtnItem* e = list ? list->currentSelected.get() : nullptr;
    const bool likes = currency == Currency::Likes;
    const int price = e ? (likes ? e->Liks : e->Ruby) : 0;
    if (!Refused(e, price, likes ? "likes" : "rubies")) {
        // An exact balance is enough: with a price of 120, owning 120 pays and owning 119 opens
        // the not-enough window.
        const int owned = likes ? Parser::Lieks : Parser::Rubyne;
        if (owned < price) {
            OpenNotEnough(likes ? "#" : "%");
        } else {
            // The charge comes before the board's update, so the board is refreshed with the new
            // balance in place.
            if (likes) Parser::AddLieks(-price);
            else Parser::AddRubyne(-price);
            e->SetIsShowBuyBtn(false);
            e->SetIsReady(true);
            if (TabloLoader* board = world().FindObjectOfType<TabloLoader>()) board->UpdateData();
            const ItemsType bought = list->currentSelectedType;
            CheckItem(bought);
            Parser::BayAndSaveItem(bought);
        }
    }
    // Cleared whatever happened above: a refusal must not lock buying for
    // the rest of the scene.
    _lockBuy = false;
}

void BuyBtn::OnCreate() {
    // The buy button of the shop window clicks; the one on the settings object has no button.
    if (!gameObject().GetComponent<engine::Collider>()) return;
    // The handler holds a Ref instead of a raw this, and does nothing if the button no longer
    // exists when the click arrives.
    engine::Ref<BuyBtn> self(this);
    OnUIClick(gameObject(), [self] {
        if (BuyBtn* b = self.get()) b->OnClick();
    });
}

void BuyBtn::OpenChooseCurrency(BtnItem& e) {
    MainMenuController* stack = MainMenuController::Instance.get();
    if (!stack) {
        engine::Log::Warning("BuyBtn: no menu stack for the choose-currency window; nothing bought");
        return;
    }
    if (stack->CurrentState() != MainMenuState::ShopWin) return;  // a window is open over the shop already
    stack->ChangeState(MainMenuState::WinChooseCurrency, true, false);
    // The leading :: is needed because inside BuyBtn the plain name means the member field, not
    // the window class.
    auto* win = FindWindow<::WinChooseCurrency>(*stack, MainMenuState::WinChooseCurrency);
    if (!win) {
        engine::Log::Error("BuyBtn: the choose-currency window is missing");
        return;
    }
    if (engine::UILabel* l = win->LiksText.get()) l->SetText(std::to_string(e.Liks) + "#");
    if (engine::UILabel* l = win->RubinsText.get()) l->SetText(std::to_string(e.Ruby) + "%");
    engine::Ref<BuyBtn> self(this);
    // Each choice closes the window first, then pays; a second click on the
    // closed window finds the stack moved on and does nothing.
    auto choose = [self](bool likes) {
        // The entry is not captured: Pay reads the list's selection and its price again when the
        // choice is made.
        return [self, likes] {
            MainMenuController* s = MainMenuController::Instance.get();
            if (!s || s->CurrentState() != MainMenuState::WinChooseCurrency) return;
            s->Back();
            if (BuyBtn* b = self.get()) likes ? b->BuyForLiks() : b->BuyForRuby();
        };
    };
    // The handlers are assigned, not added, so each opening replaces those of the one before.
    if (BtnEventNGUI* b = win->LiksBtn.get()) b->MyOnClick = choose(true);
    if (BtnEventNGUI* b = win->RubinsBtn.get()) b->MyOnClick = choose(false);
}

void BuyBtn::OpenNotEnough(const std::string& prefix) {
    MainMenuController* stack = MainMenuController::Instance.get();
    if (!stack) {
        engine::Log::Warning("BuyBtn: not enough " + prefix + "; no menu stack to say so");
        return;
    }
    // This is why a currency choice closes its window before paying: with that window still
    // current, the shortage would go unreported.
    if (stack->CurrentState() != MainMenuState::ShopWin) return;
    stack->ChangeState(MainMenuState::WinNotEnough, true, false);
    if (auto* informer = dynamic_cast<WinNotEnoughControlInformer*>(stack->GetInformer(MainMenuState::WinNotEnough)))
        informer->SetPrefixTest(prefix);
}
