// The shop in the gameplay scene: its window over a working day (the list of
// trays, the selected tray's preview, description, price and buy button),
// the purchase windows, the currency board, the won-day screen's shop button,
// and the services that open it. The windows and their menu stack are built
// the first time the shop opens in a scene, so a day without shopping keeps
// exactly the objects it had.
#pragma once
#include <array>

#include "core/vocabulary.h"
#include "engine/object.h"

struct GameServices;
class GameMenu;

namespace engine {
class World;
}

namespace scenes {

// One tray of the shop: its list entry's name, picture, description, prices
// (likes, and rubies beside them where set; 0: not sold for that currency)
// and the first level at which it may be bought.
struct ShopEntryDef {
    ItemsType type;
    const char* name;
    const char* art;
    const char* desc;
    int liks;
    int ruby;
    int fromLevel;
};
const std::array<ShopEntryDef, 9>& ShopEntries();

// The list entry template of one tray.
engine::TemplateRef ShopEntryTemplate(const ShopEntryDef& def);

// Fills the shop's services: the level set-up's installing of bought trays
// and the in-level menu's opening of the shop window.
void InstallShop(GameServices& services);

// Gives the in-level menu what its shop button needs, and the won-day screen
// its shop button.
void EquipMenuForShop(GameMenu& menu);

// Builds the shop's windows and their menu stack in the scene (done by the
// first opening; exposed for tests). The shop window opens on the stack's
// first frame when `open` is set.
void BuildShopWindows(engine::World& world, bool open);

}  // namespace scenes
