/*
 * Builds and runs the shop's list: which entries the level offers, which one is selected, and what
 * the labels and preview slot show for it. OnUpdate notices that the list has reappeared and calls
 * Build, then counts frames until the layout is settled again and the first entry is selected. A
 * release on an entry goes through BtnItem::OnPointerUp to Items::Selected, which moves the
 * highlight and fills the labels and the preview. The entries share one buy button, so the entry
 * that last called SetIsShowBuyBtn decides where it is.
 */
#include "menus/items.h"

#include "core/game_sattings.h"
#include "engine/log.h"
#include "engine/ui_drag.h"
#include "engine/ui_grid.h"
#include "engine/ui_scroll_view.h"
#include "levelflow/game_menu.h"
#include "levelflow/menu_layer.h"
#include "progress/parser.h"
#include "engine/render.h"
#include "engine/world.h"
#include "engine/ui_label.h"

using engine::GameObject;

namespace {

void Tint(const engine::ObjRef& sprite, engine::Color colour) {
    GameObject* o = sprite.get();
    auto* r = o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r) return;
    if (const engine::MaterialRef& m = r->material()) m->color = colour;
}

}  // namespace

// --- BtnItem ---

std::string BtnItem::PriceText(int liks, int ruby, const std::string& fallback) {
    if (liks != 0) {
        std::string s = std::to_string(liks) + "#";
        if (ruby != 0) s += " " + std::to_string(ruby) + "%";
        return s;
    }
    if (ruby != 0) return std::to_string(ruby) + "%";
    return fallback;
}

// Hiding puts the button one unit below the camera's z, so a camera at -20 gives -21; without a
// camera it goes to -1. Only z changes, x and y stay.
void BtnItem::SetIsShowBuyBtn(bool value) {
    _isShowBuyBtn = value;
    GameObject* button = BuyBtnObj.get();
    if (!button) return;
    engine::Vec3 p = button->position();
    if (value) {
        p.z = gameObject().position().z;
    } else {
        engine::Camera* cam = world().mainCamera();
        p.z = (cam ? cam->gameObject().position().z : 0.0f) - 1;
    }
    button->SetPosition(p);
    // The cameras draw a little behind their own depth too: hidden is inactive.
    button->SetActive(value);
}

void BtnItem::SetIsLock(bool value) {
    _isLock = value;
    if (GameObject* o = LockObj.get()) o->SetActive(value);
    else engine::Log::Warning("BtnItem: entry " + gameObject().name + " has no lock mark");
}

// The flag is stored only when there is a mark to show. An entry without one keeps reporting not
// ready, whereas SetIsLock stores its flag in either case.
void BtnItem::SetIsReady(bool value) {
    if (GameObject* o = ReadyObj.get()) {
        o->SetActive(value);
        _isReady = value;
    }
}

void BtnItem::OnStart() {
    // The background is the entry's own sprite unless the template named another.
    if (!FonSprite) FonSprite = gameObject().ref();
}

void BtnItem::OnPointerUp() {
    if (engine::DraggedAbove(gameObject())) return;  // the finger scrolled the list
    // The list is looked up on the direct parent, which is where AddComponent puts the entry.
    GameObject* parent = gameObject().parent();
    if (Items* list = parent ? parent->GetComponent<Items>() : nullptr) {
        // Must come before Selected, which copies Price into the label.
        Price = PriceText(Liks, Ruby, Price);
        list->Selected(*this);
    }
    // Runs even if the entry was selected already, so another tap brings the button back into line
    // with the lock and ready flags.
    if (BuyBtnObj) SetIsShowBuyBtn(!isLock() && !isReady());
}

// --- Items ---

void Items::Selected(BtnItem& btn) {
    // Entries are compared by type, so an entry whose type equals the current one changes nothing.
    // After Build the current type is none, which lets the first real entry through.
    if (btn.type == currentSelectedType) return;
    // The old highlight has to go while currentSelected still names the previous entry.
    if (BtnItem* previous = currentSelected.get()) Tint(previous->FonSprite, DeselectColor);
    Tint(btn.FonSprite, SelectColor);
    currentSelected = &btn;
    if (engine::UILabel* l = DescText.get()) l->SetText(btn.Desc);
    if (engine::UILabel* l = PriceText.get()) l->SetText(btn.Price);
    if (engine::UILabel* l = AvailableFromLevelText.get()) l->SetText(std::to_string(btn.AvailableFromLevel));
    currentSelectedType = btn.type;
    SlotShowContent(btn.SlotContentPref, btn.type);
}

void Items::ClearAllSlot() {
    for (const engine::Ref<SlotInfo>& ref : Slts) {
        SlotInfo* slot = ref.get();
        if (!slot) continue;
        for (GameObject* child : slot->gameObject().children()) world().Destroy(child);
    }
}

// Fills only the first slot that lists the type. The slots are cleared beforehand, so an item
// without a template or a matching slot leaves them empty.
void Items::SlotShowContent(const engine::TemplateRef& content, ItemsType type) {
    if (Slts.empty()) return;
    ClearAllSlot();
    for (const engine::Ref<SlotInfo>& ref : Slts) {
        SlotInfo* slot = ref.get();
        if (!slot) continue;
        bool shows = false;
        for (ItemsType t : slot->ItemTypes) shows = shows || t == type;
        if (!shows) continue;
        if (content) {
            GameObject* made = world().Instantiate(content, {0, 0, 0}, engine::Quat::Identity(), &slot->gameObject());
            if (made) {
                // Set after parenting, so the preview sits at the slot's own origin wherever the
                // slot stands.
                made->localPosition = {0, 0, 0};
                levelflow::PutOnLayer(*made, slot->gameObject().layer);
            }
        }
        return;
    }
}

void Items::AddComponent(const engine::TemplateRef& btn) {
    if (!btn) return;
    GameObject* entry = world().Instantiate(btn, {0, 0, 0});
    if (!entry) return;
    BtnItem* item = entry->GetComponent<BtnItem>();
    // An entry that cannot be used is destroyed again, otherwise it would stay in the scene
    // outside the list.
    if (!item || !table || !BuyBtn) {
        engine::Log::Warning("Items: entry " + entry->name + " is not listed (no BtnItem, grid or buy button)");
        world().Destroy(entry);
        return;
    }
    item->BuyBtnObj = BuyBtn;
    entry->SetParent(&gameObject(), false);
    entry->localScale = {1, 1, 1};
    entry->localPosition = {0, 0, 0};
    levelflow::PutOnLayer(*entry, gameObject().layer);
    items.push_back(entry->ref());
}

// The pointers refer to this object's own template fields, so they are valid only while the list
// exists. Hot dogs with fries give the hot-dog, sausage and potato entries, in that order.
std::vector<const engine::TemplateRef*> Items::EntriesFor(const LevelOrderItems& menu) const {
    std::vector<const engine::TemplateRef*> out;
    const FoodMask f = menu.FoodMask();
    if (f.isHotDog) out.insert(out.end(), {&ItemHotDogBtnPref, &ItemSusagesBtnPref});
    if (f.isHamburger) out.insert(out.end(), {&ItemButtomBtnPref, &ItemMeatBtnPref});
    // The catalogue offers at most one dish kind per level; the plates are listed once.
    bool plates = false;
    auto dish = [&](bool offered, const engine::TemplateRef& kind) {
        if (!offered) return;
        out.push_back(&kind);
        if (!plates) out.push_back(&DishesPref);
        plates = true;
    };
    dish(f.isDisheFish, ItemFishsBtnPref);
    dish(f.isDisheMushroom, ItemMushroomBtnPref);
    dish(f.isDisheSteak, ItemSteakBtnPref);
    if (menu.Fries() > 0) out.push_back(&PotatoesBtnPref);
    return out;
}

void Items::Build() {
    // The entries of the previous opening leave the grid at once (they are
    // destroyed at the end of the frame).
    for (const engine::ObjRef& ref : items)
        if (GameObject* o = ref.get()) {
            o->SetActive(false);
            world().Destroy(o);
        }
    items.clear();
    ClearAllSlot();
    // Without this reset, Selected would take the first entry for the current one if the same type
    // was chosen last time, and leave the labels blank.
    currentSelectedType = ItemsType::none;
    currentSelected = nullptr;
    GameMenu = GameMenu::Instance;
    for (const engine::Ref<engine::UILabel>* l : {&DescText, &PriceText, &AvailableFromLevelText})
        if (engine::UILabel* label = l->get()) label->SetText("");

    // Without a settings object the level counts as 0, so entries that start at level 1 or later
    // show as locked.
    const int level = world().FindWithTag("GameSattings") ? GameSattings::Level() : 0;
    const LevelOrderItems menu = GameSattings::LevelOrderItems();
    for (const engine::TemplateRef* t : EntriesFor(menu)) AddComponent(*t);
    if (menu.Fries() <= 0) engine::Log::Info("!PotatoesBtnPref");

    for (GameObject* child : gameObject().children()) {
        // Entries of the previous opening are still children until the frame ends.
        if (child->isDestroying()) continue;
        BtnItem* item = child->GetComponent<BtnItem>();
        if (!item) continue;
        // A negative type becomes a huge index here and fails the bounds check, so it reads as not
        // bought.
        const auto i = static_cast<std::size_t>(item->type);
        item->SetIsReady(i < Parser::ShopInfo.size() && Parser::ShopInfo[i]);
        // An entry available from level 5 is locked at level 4 and open at level 5.
        item->SetIsLock(level < item->AvailableFromLevel);
    }
    Settle();
    framesSinceBuild_ = 0;
}

void Items::Settle() {
    engine::UIGrid* grid = table.get();
    if (!grid) return;
    grid->enabled = true;
    grid->Reposition();
    if (engine::UIScrollView* view = ScrollView.get()) {
        const engine::Vec2 block = grid->BlockSize(grid->count());
        view->SetContentSize(block);
        view->ScrollTo(0);
    }
}

void Items::OnUpdate() {
    // Not stepped while hidden: a gap in the frames means the list has just
    // been shown again.
    const std::uint64_t frame = world().clock().frameCount;
    // After frame 100 the next step is expected at 101; if it comes at 250, the list was hidden in
    // between and is built again.
    if (!built_ || lastFrame_ + 1 != frame) Build();
    built_ = true;
    lastFrame_ = frame;
    if (framesSinceBuild_ < 0) return;
    // The build frame itself counts as 1, so the second Settle comes two frames after Build and
    // the first selection five frames after.
    ++framesSinceBuild_;
    if (framesSinceBuild_ == 3) Settle();
    if (framesSinceBuild_ == 6) {
        framesSinceBuild_ = -1;  // done until the next opening
        for (const engine::ObjRef& ref : items)
            if (GameObject* o = ref.get())
                if (BtnItem* first = o->GetComponent<BtnItem>()) {
                    first->OnPointerUp();
                    // Does nothing if the release above already selected the entry; it covers the
                    // case where that call returned early because of a drag.
                    Selected(*first);
                    break;
                }
    }
}

void Items::OnDestroyed() {
    // The stand always comes back when the list goes with its window.
    ::GameMenu* menu = GameMenu.get();
    if (menu && !menu->gameObject().isDestroying() && menu->isShowShop()) menu->SetIsShowShop(false);
}
