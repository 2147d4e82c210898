// The shop's buy button and the tray exchange. A purchase pays the selected
// list entry's price (through the choose-currency window when it has both),
// marks the entry bought, installs the enlarged tray in the running level and
// records the item in the player's progress. The same behaviour sits on the
// run's settings object, where the level set-up installs every bought tray
// (InstallBought). Every purchase call ends with the buy lock cleared, paid or
// refused, so one refusal never locks buying for the rest of the scene.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/level_catalogue.h"
#include "core/pointer_handlers.h"
#include "core/vocabulary.h"
#include "engine/object.h"

class Items;
class BtnItem;

class BuyBtn : public engine::Behaviour, public IBaseMouseUp {
public:
    // The enlarged trays (scene data).
    engine::TemplateRef Meats4x, Fish4x, Dishe4x, Potatoe6x, Buttons4x, Rolls4x, Sausages4x, Mushroom4x, Steak4x;
    // Items already applied to the current level.
    std::vector<ItemsType> Bays;
    // The shop list (the buy button in the shop); none on the settings object.
    engine::Ref<Items> items;
    // Not used: the windows are reached through the menu state stack.
    engine::ObjRef WinChooseCurrency, WinNotEnough;
    // A purchase is in progress.
    bool _lockBuy = false;

    // Buys the selected entry; `item` is not used.
    void BuyItem(ItemsType item);
    void BuyForLiks();
    void BuyForRuby();
    // Installs one bought item in the current level (once per level).
    void CheckItem(ItemsType item);
    // Replaces the scene object tagged `tagName` with a new `prefub` at its
    // place, under its parent. What lay in the old tray's slots moves into
    // the new tray's slots, in order.
    void SetInSceneItem(const engine::TemplateRef& prefub, const std::string& tagName);
    // Level set-up: forgets the applied items, then installs every bought one.
    void InstallBought();

    // The button's click: BuyItem when the list is known. The release itself
    // adds nothing (a click is one purchase, not two).
    void OnClick();
    void OnPointerUp() override {}
    void OnCreate() override;

    // One row of the tray exchange: the item, whether the current level uses
    // it, the enlarged tray and the tag of the tray it replaces.
    struct Exchange {
        ItemsType item;
        bool (*usedBy)(const LevelOrderItems&);
        engine::TemplateRef BuyBtn::*tray;
        const char* tag;
    };
    static const std::array<Exchange, 9>& Exchanges();
    static const Exchange* ExchangeOf(ItemsType item);

private:
    enum class Currency { Likes, Rubies };
    void Pay(Currency currency);
    bool Refused(const BtnItem* e, int price, const char* currency) const;
    void OpenChooseCurrency(BtnItem& e);
    void OpenNotEnough(const std::string& prefix);
};
