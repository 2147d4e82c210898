#include "scenes/shop_prefabs.h"

#include "core/services.h"
#include "engine/object.h"
#include "menus/buy_btn.h"

namespace scenes {

void InstallShop(GameServices& services) {
    services.InstallBoughtItems = [](engine::GameObject& settings) {
        if (auto* buy = settings.GetComponent<BuyBtn>()) buy->InstallBought();
    };
}

}  // namespace scenes
