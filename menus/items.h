// The shop's list: one entry (BtnItem) per tray the current level can use,
// the description, price and first-level labels of the selected entry, and
// the preview slots (SlotInfo) that show what the selected tray looks like.
// The list is built again every time the shop window opens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/level_catalogue.h"
#include "core/pointer_handlers.h"
#include "core/vocabulary.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class UILabel;
class UIGrid;
class UIScrollView;
}  // namespace engine

class BuyBtn;
class GameMenu;
class Items;

// One entry of the list.
class BtnItem : public engine::Behaviour, public IBaseMouseUp {
public:
    std::string Desc;
    std::string Price = "0.99$";
    int Liks = 0, Ruby = 0;  // 0: not sold for that currency
    engine::ObjRef LockObj;   // shown while the item cannot be bought yet
    engine::ObjRef ReadyObj;  // shown once it is bought
    engine::ObjRef BuyBtnObj; // the shared buy button (set by Items)
    engine::TemplateRef SlotContentPref;
    engine::ObjRef FonSprite;  // the entry's background
    ItemsType type = ItemsType::none;
    int AvailableFromLevel = 0;
    bool _isShowBuyBtn = false, _isLock = false, _isReady = false;

    bool isShowBuyBtn() const { return _isShowBuyBtn; }
    bool isLock() const { return _isLock; }
    bool isReady() const { return _isReady; }
    // Moves the buy button: to this entry's depth when shown, behind the camera when hidden.
    void SetIsShowBuyBtn(bool value);
    void SetIsLock(bool value);
    void SetIsReady(bool value);

    // The price text from Liks and Ruby: "120#", "120# 5%", "5%"; both 0
    // leave Price as it is.
    static std::string PriceText(int liks, int ruby, const std::string& fallback);

    void OnStart() override;
    // Selecting the entry (a release over it, or its click).
    void OnPointerUp() override;
};

// A preview slot: the items whose preview it shows.
class SlotInfo : public engine::Behaviour {
public:
    std::vector<ItemsType> ItemTypes;
};

class Items : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> DescText, PriceText, AvailableFromLevelText;
    engine::TemplateRef ItemHotDogBtnPref, ItemSusagesBtnPref, ItemButtomBtnPref, ItemMeatBtnPref, ItemFishsBtnPref,
        DishesPref, PotatoesBtnPref, ItemMushroomBtnPref, ItemSteakBtnPref;
    engine::Ref<engine::UIScrollView> ScrollView;
    engine::ObjRef BuyBtn;
    std::vector<engine::ObjRef> items;
    std::vector<engine::Ref<SlotInfo>> Slts;
    engine::Ref<::GameMenu> GameMenu;
    engine::Ref<BtnItem> currentSelected;
    ItemsType currentSelectedType = ItemsType::none;
    engine::Color SelectColor{1.0f, 0.93f, 0.62f, 1}, DeselectColor{1, 1, 1, 1};

    // The grid that lays the entries out (on this object).
    engine::Ref<engine::UIGrid> table;

    void Selected(BtnItem& btn);
    void SlotShowContent(const engine::TemplateRef& content, ItemsType type);
    void ClearAllSlot();
    void AddComponent(const engine::TemplateRef& btn);
    // Builds the list for the current level from scratch: every time the list
    // becomes active (its first frame after being hidden); the first entry is
    // selected a few frames later, once the list has settled.
    void Build();
    // The entry templates the current level's menu lists, in list order.
    std::vector<const engine::TemplateRef*> EntriesFor(const LevelOrderItems& menu) const;

    void OnUpdate() override;
    void OnDestroyed() override;

private:
    std::uint64_t lastFrame_ = 0;
    int framesSinceBuild_ = -1;
    bool built_ = false;
    void Settle();
};
