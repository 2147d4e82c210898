/*
 * Builds the templates for food items, ingredients and trays. A template stores a builder function
 * that fills in a bare root object: BuildFoodItem adds pictures, a tap area, SelectedItem and
 * Container, while the ingredient builders add a picture, a collider and the drag behaviours, plus
 * cooking and smoke for grilled kinds. The parts of a food item exist from the start; those that
 * show an added ingredient wait at a far depth computed by HiddenZ. EquipTray then hands a
 * template to the slots of a tray, whose PointInfo makes the objects from it.
 */
#include "kitchen/prefabs_food.h"

#include <memory>
#include <string_view>

#include "engine/assets.h"
#include "engine/render.h"
#include "engine/world.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/collections.h"
#include "kitchen/container.h"
#include "kitchen/find_trash.h"
#include "kitchen/move_component.h"
#include "kitchen/point_info.h"
#include "kitchen/prefabs_tools.h"
#include "kitchen/selected_item.h"
#include "kitchen/smock.h"
#include "presentation/pictures.h"
#include "presentation/sample_sprite.h"

namespace kitchen {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// World z at which the n-th hidden layer waits so that it lands at its place
// in the stack (a tenth of the depth, in front).
float HiddenZ(int layer) { return -10.0f * (kShownZ - kShownStep * static_cast<float>(layer)); }

// Filled by position in the part lists and in Hidden(), so a new field belongs at the end, with a
// default.
struct PartDef {
    const char* name;
    const char* asset;
    Vec2 at;         // local x, y
    float worldZ;    // where it stands while the item stands at its slot
    Vec2 pivot{0.5f, 0.5f};
    bool highlighted = false;  // lit up while the item accepts a drop
};

// A part that waits out of view until its ingredient lands. Layer 0 waits at z 220 and lands at
// -22, layer 5 waits at 245 and lands at -24.5, still behind kFrontZ at -27. Give each part of an
// item its own layer, or two would share a depth.
PartDef Hidden(const char* name, const char* asset, Vec2 at, int layer, Vec2 pivot = {0.5f, 0.5f}) {
    return {name, asset, at, HiddenZ(layer), pivot, false};
}

void BuildParts(GameObject& root, const std::vector<PartDef>& parts, float standZ) {
    for (const PartDef& p : parts) {
        GameObject* o = root.world().CreateObject(p.name, &root);
        // Turns the world depth into one relative to the root: with standZ 20, a part at 220 gets
        // local z 200 and one at -27 gets -47. This holds while the root is unscaled and stands at
        // standZ.
        o->localPosition = {p.at.x, p.at.y, p.worldZ - standZ};
        if (p.highlighted) o->tag = "Selected";
        ShowPicture(*o, p.asset, p.pivot);
    }
}

// Shared by roll, bun and plate. The decorate hook runs last, so it finds the finished parts and
// components and may alter them. With draggable off the item gets neither MoveComponent nor
// FindTrash, but still has its tap area and Container.
void BuildFoodItem(GameObject& root, const char* tag, const std::vector<PartDef>& parts, Vec2 tapSize, Vec2 tapCenter,
                   const FoodItemOptions& options) {
    root.tag = tag;
    BuildParts(root, parts, options.standZ);
    auto* tap = root.AddComponent<engine::Collider>();
    tap->size = tapSize;
    tap->center = tapCenter;
    root.AddComponent<SelectedItem>();
    auto* container = root.AddComponent<Container>();
    container->SpeciiClip = options.sauceClip ? options.sauceClip : engine::MakeClip("sauce", kSauceSound);
    if (options.draggable) {
        root.AddComponent<MoveComponent>();
        root.AddComponent<FindTrash>();
    }
    if (options.decorate) options.decorate(root);
}

// The looks follow the cooking order from raw to burnt. They and blink are null for the onion,
// which GrilledTemplate therefore handles on its own.
struct GrilledArt {
    const char* name;
    const char* looks[5];
    const char* blink;  // none: no blinking
};

GrilledArt ArtOf(Grilled kind) {
    switch (kind) {
        case Grilled::Sausage:
            return {"Sausage",
                    {"kitchen/sausage_0.svg", "kitchen/sausage_1.svg", "kitchen/sausage_2.svg",
                     "kitchen/sausage_3.svg", "kitchen/sausage_4.svg"},
                    "kitchen/sausage_blink.svg"};
        case Grilled::Patty:
            return {"Meat",
                    {"kitchen/patty_0.svg", "kitchen/patty_1.svg", "kitchen/patty_2.svg", "kitchen/patty_3.svg",
                     "kitchen/patty_4.svg"},
                    "kitchen/patty_blink.svg"};
        case Grilled::Fish:
            return {"Fish",
                    {"kitchen/fish_0.svg", "kitchen/fish_1.svg", "kitchen/fish_2.svg", "kitchen/fish_3.svg",
                     "kitchen/fish_4.svg"},
                    "kitchen/fish_blink.svg"};
        case Grilled::Steak:
            return {"Steak",
                    {"kitchen/steak_0.svg", "kitchen/steak_1.svg", "kitchen/steak_2.svg", "kitchen/steak_3.svg",
                     "kitchen/steak_4.svg"},
                    "kitchen/steak_blink.svg"};
        case Grilled::Mushroom:
            return {"Mushroom",
                    {"kitchen/mushroom_0.svg", "kitchen/mushroom_1.svg", "kitchen/mushroom_2.svg",
                     "kitchen/mushroom_3.svg", "kitchen/mushroom_4.svg"},
                    "kitchen/mushroom_blink.svg"};
        case Grilled::Onion: break;
    }
    // Onion rings fry in a pan: one picture, coloured by the state.
    return {"Onion", {nullptr, nullptr, nullptr, nullptr, nullptr}, nullptr};
}

// Raw, softening, golden (ready), browning, burnt.
const std::vector<engine::Color>& OnionColours() {
    static const std::vector<engine::Color> c{
        {1, 1, 1, 1}, {1, 0.93f, 0.78f, 1}, {0.96f, 0.78f, 0.42f, 1}, {0.72f, 0.5f, 0.28f, 1}, {0.36f, 0.27f, 0.2f, 1}};
    return c;
}

void MakeDraggableIngredient(GameObject& root, StatesContainer adds, const IngredientOptions& options) {
    if (!options.draggable) return;
    prefabs_tools::AddIngredientDrag(root, adds, options.goesInto.empty() ? DefaultGoesInto(adds) : options.goesInto);
}

void AddSmoke(GameObject& root, float height) {
    GameObject* smoke = root.world().CreateObject("Smoke", &root);
    // Half the height up is the top edge of a picture centred on the root, and -1 in z brings the
    // smoke in front of it.
    smoke->localPosition = {0, height / 2, -1};
    auto* emitter = smoke->AddComponent<engine::ParticleEmitter>();
    emitter->emitting = false;
    emitter->rate = 9;
    emitter->velocity = {4, 34, 0};
    emitter->startSize = 12;
    emitter->endSize = 34;
    emitter->material = PictureMaterial("kitchen/smoke.svg");
    smoke->AddComponent<Smock>();
}

}  // namespace

GrillSounds GrillSounds::Default() {
    // The order must match the fields of GrillSounds: the burnt sound lands in grill and the
    // sizzle in grillSoft.
    return {engine::MakeClip("ready", kReadySound), engine::MakeClip("burnt", kBurntSound),
            engine::MakeClip("sizzle", kSizzleSound)};
}

StatesContainer IngredientState(Grilled kind) {
    switch (kind) {
        case Grilled::Sausage: return StatesContainer::Sausage;
        case Grilled::Patty: return StatesContainer::Meat;
        case Grilled::Fish: return StatesContainer::Fish;
        case Grilled::Steak: return StatesContainer::Steak;
        case Grilled::Mushroom: return StatesContainer::Mushroom;
        case Grilled::Onion: return StatesContainer::Onion;
    }
    return StatesContainer::None;
}

std::vector<std::string> DefaultGoesInto(StatesContainer ingredient) {
    switch (ingredient) {
        case StatesContainer::Sausage: return {kRollTag};
        case StatesContainer::Meat: return {kBunTag};
        case StatesContainer::Fish:
        case StatesContainer::Steak:
        case StatesContainer::Mushroom:
        case StatesContainer::Rice: return {kPlateTag};
        case StatesContainer::Ketchup:
        case StatesContainer::Gorchica: return {kRollTag, kBunTag};
        // Salad and onion end up here, and so does any state not listed above, None included.
        default: return {kRollTag, kBunTag, kPlateTag};
    }
}

// The roll's lower half is drawn over the sausage (it holds it); the upper
// half lies behind and opens when the sausage goes in.
engine::TemplateRef HotDogRollTemplate(const FoodItemOptions& options) {
    // The options are captured by value, here and in the other templates, because the caller's
    // object, often the default temporary, may be gone by the time the builder runs.
    return engine::MakeTemplate("HotDogRoll", [options](GameObject& root) {
        const std::vector<PartDef> parts = {
            {"TopRoll", "kitchen/roll_top.svg", {0, 10.5f}, options.standZ + 1, {0.5f, 0.5f}, true},
            Hidden("Salad", "kitchen/salad.svg", {0, 20}, 0),
            Hidden("Sausage", "kitchen/sausage_0.svg", {0, 12}, 1),
            Hidden("Onion", "kitchen/onion_raw.svg", {0, 21}, 2),
            Hidden("Ketchup", "kitchen/ketchup_strip.svg", {-2, 21}, 3),
            Hidden("Gorchica", "kitchen/mustard_strip.svg", {3, 25}, 4),
            {"BottomRoll", "kitchen/roll_bottom.svg", {0, 0}, kFrontZ, {0.5f, 0.5f}, true},
        };
        const Vec2 size = PictureSize("kitchen/roll_bottom.svg");
        // The tap box is 20 taller than the lower half and centred 8 up, so it reaches 2 below
        // that picture and 18 above it, towards the upper half.
        BuildFoodItem(root, kRollTag, parts, {size.x, size.y + 20}, {0, 8}, options);
    });
}

// The stacking heights of the lid and the sauce layers come from the
// container's burger rule; the pictures are pinned so those heights read as
// "lying on top": the lid by a point just above its lower edge, the layers by
// their centre.
engine::TemplateRef BurgerBunTemplate(const FoodItemOptions& options) {
    return engine::MakeTemplate("BurgerBun", [options](GameObject& root) {
        // The two sauce layers wait at 240 and 245, so they land at -24 and -24.5, over the onion
        // at -23.5 and under the lid at -27.
        const std::vector<PartDef> parts = {
            {"BottomBread", "kitchen/bun_bottom.svg", {0, -30}, options.standZ, {0.5f, 0.5f}, true},
            Hidden("Salad", "kitchen/salad.svg", {0, -14}, 0),
            Hidden("Meat", "kitchen/patty_0.svg", {0, -8}, 1),
            Hidden("Egg", "kitchen/egg_fried.svg", {0, 2}, 2),
            Hidden("Onion", "kitchen/onion_raw.svg", {0, 5}, 3),
            Hidden("KetchupButton", "kitchen/ketchup_layer.svg", {0, 0}, 4),
            Hidden("GorchicaButton", "kitchen/mustard_layer.svg", {0, 0}, 5),
            // Open until the patty goes in.
            {"TopBread", "kitchen/bun_top.svg", {0, 7}, kFrontZ, {0.5f, 0.15f}, true},
        };
        const Vec2 size = PictureSize("kitchen/bun_bottom.svg");
        // A height of 95 centred at 2.5 covers y from -45 to 50, which takes in the lower bread
        // placed at -30 and the open lid pinned at 7; only the width follows the picture.
        BuildFoodItem(root, kBunTag, parts, {size.x, 95}, {0, 2.5f}, options);
    });
}

engine::TemplateRef PlateTemplate(const FoodItemOptions& options) {
    return engine::MakeTemplate("Plate", [options](GameObject& root) {
        // Fish and Steak share the spot (0, 8) and differ only in layer, so with both landed the
        // steak at -23 covers the fish at -22.5.
        const std::vector<PartDef> parts = {
            {"Plate", "kitchen/plate.svg", {0, 0}, options.standZ, {0.5f, 0.5f}, true},
            Hidden("Salad", "kitchen/salad.svg", {-26, 5}, 0),
            Hidden("Fish", "kitchen/fish_0.svg", {0, 8}, 1),
            Hidden("Steak", "kitchen/steak_0.svg", {0, 8}, 2),
            Hidden("Mushroom", "kitchen/mushroom_0.svg", {4, 9}, 3),
            Hidden("Egg", "kitchen/egg_fried.svg", {30, 9}, 4),
            Hidden("Onion", "kitchen/onion_raw.svg", {22, 15}, 5),
        };
        const Vec2 size = PictureSize("kitchen/plate.svg");
        BuildFoodItem(root, kPlateTag, parts, {size.x, size.y + 10}, {0, 5}, options);
    });
}

engine::TemplateRef GrilledTemplate(Grilled kind, const IngredientOptions& options) {
    return engine::MakeTemplate(ArtOf(kind).name, [kind, options](GameObject& root) {
        const GrilledArt art = ArtOf(kind);
        const char* picture = kind == Grilled::Onion ? "kitchen/onion_raw.svg" : art.looks[0];
        root.tag = kGrilledTag;
        ShowPicture(root, picture);
        const Vec2 size = PictureSize(picture);
        root.AddComponent<engine::Collider>()->size = size;

        auto* cook = root.AddComponent<ChangeColorObj>();
        if (kind == Grilled::Onion) {
            cook->StateColors = OnionColours();
            // One null per colour keeps Materials at five entries, the same count as the looks of
            // the other kinds.
            cook->Materials.assign(OnionColours().size(), nullptr);  // every state tints
        } else {
            for (const char* look : art.looks) cook->Materials.push_back(PictureMaterial(look));
            cook->BlickMaterial = PictureMaterial(art.blink);
        }
        cook->Ready = options.sounds.ready;
        cook->Grill = options.sounds.grill;
        cook->Grill_Soft = options.sounds.grillSoft;
        AddSmoke(root, size.y);

        MakeDraggableIngredient(root, IngredientState(kind), options);
        // Last, so the hook sees the cooking, smoke and drag parts already in place.
        if (options.decorate) options.decorate(root);
    });
}

// Without ChangeColorObj and smoke the salad has no cooking states, and this builder does not give
// it kGrilledTag, the mark of food that cooks.
engine::TemplateRef SaladTemplate(const IngredientOptions& options) {
    return engine::MakeTemplate("Salad", [options](GameObject& root) {
        ShowPicture(root, "kitchen/salad.svg");
        root.AddComponent<engine::Collider>()->size = PictureSize("kitchen/salad.svg");
        MakeDraggableIngredient(root, StatesContainer::Salad, options);
        if (options.decorate) options.decorate(root);
    });
}

// --- trays ---

TrayDef RollsTray() { return {"PointRoll", HotDogRollTemplate(), nullptr}; }
// In each tray the first value is the hand-out name, the null clip asks EquipTray for the default
// tap sound, and slotPrefix keeps its default "Point".
TrayDef BunsTray() { return {"PointButton", BurgerBunTemplate(), nullptr}; }
TrayDef PlatesTray() { return {"PointDishe", PlateTemplate(), nullptr}; }
TrayDef SausagesTray() { return {"PointSausage", GrilledTemplate(Grilled::Sausage), nullptr}; }
TrayDef PattiesTray() { return {"PointMeat", GrilledTemplate(Grilled::Patty), nullptr}; }
TrayDef FishTray() { return {"PointFish", GrilledTemplate(Grilled::Fish), nullptr}; }
TrayDef SteakTray() { return {"PointSteak", GrilledTemplate(Grilled::Steak), nullptr}; }
TrayDef MushroomsTray() { return {"PointMushroom", GrilledTemplate(Grilled::Mushroom), nullptr}; }
TrayDef OnionsTray() { return {"PointOnion", GrilledTemplate(Grilled::Onion), nullptr}; }
TrayDef SaladsTray() { return {"PointSalad", SaladTemplate(), nullptr}; }

Collections* EquipTray(GameObject& tray, const TrayDef& def) {
    for (GameObject* child : tray.children()) {
        // Searching backwards from position 0 tests for the prefix: "PointRoll" matches "Point",
        // "MyPoint" does not, and an empty prefix would match every child.
        if (child->name.rfind(def.slotPrefix, 0) != 0) continue;
        PointInfo* slot = child->GetComponent<PointInfo>();
        // A slot already on the child is reused and only given the new item, so its itemScale and
        // busy state survive.
        if (!slot) slot = child->AddComponent<PointInfo>();
        slot->componentPref = def.item;
    }
    auto* tap = tray.AddComponent<Collections>();
    tap->FindTagName = def.handOutName;
    tap->Clip = def.clip ? def.clip : engine::MakeClip("tray_tap", kTrayTapSound);
    return tap;
}

}  // namespace kitchen
