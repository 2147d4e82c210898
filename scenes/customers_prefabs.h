// The customers' part of the gameplay scene: a template for each of the
// twenty customer kinds (body, four faces with their blinking twins, the
// bubble anchor), the order bubble with every icon, the money and the like
// token; and the pieces that stand in the scene: the spawner with its creation
// and stop points, the loot controller with its landing spots, the like counter.
#pragma once
#include <vector>

#include "core/vocabulary.h"
#include "engine/object.h"

namespace engine {
class World;
}

namespace scenes {

// The order bubble with its three anchors and its icon templates.
engine::TemplateRef DreamTemplate();
engine::TemplateRef MoneyTemplate();
engine::TemplateRef LikeTokenTemplate();
engine::TemplateRef CustomerTemplate(LevelCustomerType kind);
// The kinds that come to the stand in a location (1..5): every kind any of
// its levels lists, in kind order.
std::vector<LevelCustomerType> LocationCustomerKinds(int locationId);

// Adds the spawner, the stop and creation points, the loot controller and its
// landing spots and the like counter to the scene being built.
void BuildCustomers(engine::World& world);

}  // namespace scenes
