// Scene pieces of the cooking station's tools: the sauce bottles on their
// corner holders, the fryer with its basket and fries slots, the fries
// portions, and the trash can with its charge text. The scene gives the
// positions; names and tags are the ones the level set-up and the layout look for.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class World;
}

namespace prefabs_tools {

// Sound files (relative to the asset folder). A missing file only warns.
inline constexpr const char* kFryerLoopSound = "sounds/fryer_bubble_loop.wav";
inline constexpr const char* kFriesReadySound = "sounds/fries_ready.wav";
inline constexpr const char* kTrashSound = "sounds/trash_drop.wav";

// Depth of the fryer's front and of its basket at rest: nearer than the depth
// the basket sinks to (Potatoes::SunkZ), so the sunk basket hides behind it.
inline constexpr float kFryerFrontZ = 8;
inline constexpr float kBasketZ = 7;

// The ketchup bottle ("Ketchup", same tag) on its holder ("KetchupParent",
// same tag) made at `holderPosition`. When the bottle starts the holder's x
// moves to the screen's left edge; the bottle stands `inset` inside it. The
// bottle drops Ketchup into food items tagged "Roll" or "Button". Returns the holder.
engine::GameObject* MakeKetchup(engine::World& world, engine::Vec3 holderPosition, float inset = 38);
// The mustard bottle ("Gorchica") on "GorchicaParent", at the right edge.
engine::GameObject* MakeGorchica(engine::World& world, engine::Vec3 holderPosition, float inset = 38);

// One fries portion ("FrenchFries", same tag): dragged and thrown away.
// `decorate` adds what the scene wants on it besides (the serving to customers),
// after the drag and before the throw-away. What the fries slots make.
engine::TemplateRef FrenchFriesTemplate(std::function<void(engine::GameObject&)> decorate = {});

// The fryer ("PotatoesCollection", same tag) at `position` with its basket
// contents ("ContentTaz") and one fries slot ("PointFrenchFries", same tag) at
// each world position of `friesSlots`, with the stand they wait on. The slots
// belong to the fryer, so removing the fryer removes them too. The slots make
// `fries` (none: a plain FrenchFriesTemplate()). Returns the fryer.
engine::GameObject* MakeFryer(engine::World& world, engine::Vec3 position, std::span<const engine::Vec3> friesSlots,
                              engine::TemplateRef fries = {});

// How a fryer's fries stand looks: its picture, where it stands against the
// slots (below their lowest row, midway), and the scale of the portions.
struct FriesStandLook {
    const char* art = "kitchen/fries_holder.svg";
    float dropBelowSlots = 19;
    float portionScale = 1;
};
// The fryer as a template: the same pieces as MakeFryer for a fryer made at
// `standsAt` (its pieces keep their depths there), slots at the world
// positions `friesSlots`.
engine::TemplateRef FryerTemplate(engine::Vec3 standsAt, std::vector<engine::Vec3> friesSlots,
                                  engine::TemplateRef fries = {}, FriesStandLook look = {});

// The trash can ("Trash", same tag) at `position`, drawn at `scale`.
// `chargeText` makes the floating charge (a bitmap text that rises and goes);
// none means the charge is only booked. Returns the can.
engine::GameObject* MakeTrash(engine::World& world, engine::Vec3 position, float scale,
                              engine::TemplateRef chargeText);

// Adds, in the order the release handlers must run, what an ingredient needs
// to be dragged, dropped into the food items tagged `foodTags` (priority
// order) and thrown away. The ingredient brings its own picture and collider
// (and its grill behaviour, if it cooks).
void AddIngredientDrag(engine::GameObject& ingredient, StatesContainer newState, std::vector<std::string> foodTags);

}  // namespace prefabs_tools
