// The shop: its window over a working day (the list of trays, the buy button,
// the currency board) and the services that open it.
#pragma once

struct GameServices;

namespace scenes {

// Fills the shop's services: the level set-up's installing of bought trays
// and the in-level menu's opening of the shop window.
void InstallShop(GameServices& services);

}  // namespace scenes
