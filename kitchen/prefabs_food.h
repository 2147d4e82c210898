// Templates of the kitchen's objects: the food items put together on the
// counter (hot-dog roll, burger bun, plate) with every part they can show, the
// grilled and plain ingredients, and the trays that hand them out. The scene
// places them; positions are the scene's, looks and part layout are here.
//
// Depths. A food item stands in a slot at world z `standZ` (the scene's slot
// depth). Its hidden parts wait far behind the scenery (world z 220 and more,
// still behind the backdrop while the item is lifted to the camera) and come
// to a tenth of that depth in front when the ingredient lands (world z -22 and
// nearer), in the stacking order of the item; the parts that are in view from
// the start sit at world z `standZ` (behind) or -27 (in front).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "engine/audio.h"
#include "engine/object.h"

class Collections;
class PointInfo;

namespace kitchen {

inline constexpr float kStandZ = 20;        // world z of a slot on the counter or the grill
inline constexpr float kShownZ = -22;       // world z of the first part to land; later layers are nearer
inline constexpr float kShownStep = 0.5f;   // between two landed layers
inline constexpr float kFrontZ = -27;       // world z of a part drawn over every landed one

// Tags of the food items; each ingredient names the ones it may go into.
inline constexpr const char* kRollTag = "Roll";
inline constexpr const char* kBunTag = "Button";
inline constexpr const char* kPlateTag = "Plate";
// Every food item on the counter, whatever its kind: what has to leave the view
// when the stand is pushed away (the in-level shop) and come back after.
inline constexpr const char* kFoodItemTags[] = {kRollTag, kBunTag, kPlateTag};
// Tag of everything that cooks on the grill or in the pans (the shop pauses them).
inline constexpr const char* kGrilledTag = "SausagesAndMeat";

// Sound paths, relative to the asset folder.
inline constexpr const char* kSauceSound = "sounds/sauce_squirt.wav";
inline constexpr const char* kReadySound = "sounds/ready_ding.wav";
inline constexpr const char* kBurntSound = "sounds/burnt_warning.wav";
inline constexpr const char* kSizzleSound = "sounds/grill_sizzle_start.wav";
inline constexpr const char* kTrayTapSound = "sounds/tray_tap.wav";

// Extra behaviours the scene puts on an object (serving, tutorial hooks...).
using Decorate = std::function<void(engine::GameObject& root)>;

struct FoodItemOptions {
    float standZ = kStandZ;
    engine::ClipRef sauceClip;  // none: the default sauce sound
    bool draggable = true;      // drag, double-tap target and throw-away
    Decorate decorate;
};

// Hot-dog roll, tag "Roll": parts "BottomRoll", "TopRoll", "Salad", "Sausage",
// "Onion", "Ketchup", "Gorchica".
engine::TemplateRef HotDogRollTemplate(const FoodItemOptions& options = {});
// Burger bun, tag "Button": parts "BottomBread", "Salad", "Meat", "Egg",
// "Onion", "KetchupButton", "GorchicaButton", "TopBread".
engine::TemplateRef BurgerBunTemplate(const FoodItemOptions& options = {});
// Plate, tag "Plate": parts "Plate", "Salad", "Fish", "Steak", "Mushroom",
// "Egg", "Onion".
engine::TemplateRef PlateTemplate(const FoodItemOptions& options = {});

enum class Grilled { Sausage, Patty, Fish, Steak, Mushroom, Onion };

struct GrillSounds {
    engine::ClipRef ready;      // a state with a look of its own
    engine::ClipRef grill;      // the final state
    engine::ClipRef grillSoft;  // the first and the next-to-last state
    static GrillSounds Default();
};

struct IngredientOptions {
    GrillSounds sounds = GrillSounds::Default();
    bool draggable = true;  // drag, drop into food items, double tap, throw-away
    // Tags of the food items it may go into, in priority order; empty: the
    // kind's own (sausage: rolls; patty: buns; fish, steak, mushroom: plates;
    // onion and salad: rolls, buns and plates).
    std::vector<std::string> goesInto;
    Decorate decorate;
};

// A grilled ingredient, tag "SausagesAndMeat": cooks through five looks
// (raw, cooking, ready and blinking, smoking, burnt); onions change colour.
// It carries a "Smoke" child.
engine::TemplateRef GrilledTemplate(Grilled kind, const IngredientOptions& options = {});
// Salad leaves: an ingredient that does not cook.
engine::TemplateRef SaladTemplate(const IngredientOptions& options = {});

// What an ingredient adds to a food item.
StatesContainer IngredientState(Grilled kind);
// The food item tags an ingredient goes into by default.
std::vector<std::string> DefaultGoesInto(StatesContainer ingredient);

// --- trays ---

struct TrayDef {
    std::string handOutName;  // Collections::FindTagName ("PointRoll", "PointSausage", ...)
    engine::TemplateRef item;
    engine::ClipRef clip;     // none: the default tap sound
    std::string slotPrefix = "Point";  // direct children with this name prefix are the slots
};

TrayDef RollsTray();
TrayDef BunsTray();
TrayDef PlatesTray();
TrayDef SausagesTray();
TrayDef PattiesTray();
TrayDef FishTray();
TrayDef SteakTray();
TrayDef MushroomsTray();
TrayDef OnionsTray();
TrayDef SaladsTray();

// Makes `tray` a tray: every direct child named with the slot prefix gets a
// slot (`PointInfo`) producing the tray's item, and the tray gets its
// `Collections`. The tray needs a collider of its own to be tapped. Call while
// the scene is being built (before the tray starts).
Collections* EquipTray(engine::GameObject& tray, const TrayDef& def);

}  // namespace kitchen
