// Builder of the gameplay scene.
#pragma once

#include <string_view>

#include "engine/object.h"
#include "kitchen/prefabs_food.h"

namespace engine {
class World;
}

namespace scenes {
void BuildTest2d(engine::World& world);

// What the stand's tray tagged `tag` hands out and how ("RollsCollection",
// "SausagesCollection", ...; the trays with slots). The enlarged trays of the
// shop hand out the same. An unknown tag gives a tray without an item.
kitchen::TrayDef StandTrayDef(std::string_view tag);
// The fries portion the fryer's slots make on the stand.
engine::TemplateRef StandFriesTemplate();
}
