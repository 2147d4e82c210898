// The gameplay scene: the stand's counter with every piece of equipment any
// level uses. The level set-up removes what the current level does not use.
#include <string>
#include <tuple>

#include "core/game_sattings.h"
#include "engine/world.h"
#include "presentation/font_my.h"
#include "presentation/sample_sprite.h"
#include "presentation/screen_layout.h"
#include "presentation/text_hooks.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "scenes/stand_layout.h"
#include "scenes/test2d.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {

GameObject* Tagged(World& world, GameObject* parent, const char* name, const char* tag, Vec3 position) {
    GameObject* o = world.CreateObject(name, parent);
    o->tag = tag;
    o->localPosition = position;
    return o;
}

// A tray the player taps: its picture, its tap area and its slots (children
// placed at world positions, which may lie elsewhere on the counter).
GameObject* Tray(World& world, const char* tag, const char* art, Vec3 position, std::initializer_list<Vec3> slots) {
    GameObject* tray = Tagged(world, nullptr, tag, tag, position);
    Picture(world, tray, "Picture", art, {0, 0, 0}, layout::kTrayScale);
    TapArea(*tray, {150 * layout::kTrayScale, 70 * layout::kTrayScale});
    int n = 0;
    for (Vec3 p : slots) {
        GameObject* slot = world.CreateObject("Point" + std::to_string(++n), tray);
        slot->SetPosition(p);
    }
    return tray;
}


// Paints the sky behind the backdrop in the location's own top colour, so a
// screen taller than the picture still looks like the place.
class LocationSky : public engine::Behaviour {
public:
    void OnStart() override {
        GameSattings* settings = GameSattings::Instance();
        auto* camera = gameObject().GetComponent<engine::Camera>();
        if (!settings || !camera) return;
        const engine::Material* shown = GameSattings::LevelData().Location();
        const std::pair<const engine::MaterialRef*, engine::Color> skies[] = {
            {&settings->Desert, layout::kSkyDesert}, {&settings->Winter, layout::kSkyWinter},
            {&settings->Swamp, layout::kSkySwamp},   {&settings->Mars, layout::kSkyMars},
            {&settings->HellHell, layout::kSkyHell}};
        for (const auto& [material, sky] : skies)
            if (shown && material->get() == shown) camera->background = sky;
    }
};

void BuildCamera(World& world) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->localPosition = {0, 0, layout::kCameraZ};
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->isMain = true;
    // The first scene's camera is rescaled to one unit per pixel and then zoomed
    // by the layout; a later scene's camera starts from the design size.
    camera->orthographicSize = layout::kDesignHeight / 2;
    camera->background = layout::kSkyDesert;
    cam->AddComponent<LocationSky>();
    cam->AddComponent<Ortho2dCamera>();
    auto* fit = cam->AddComponent<CameraSetPosition>();
    auto point = [&](const char* name, Vec3 p) {
        GameObject* o = world.CreateObject(name);
        o->localPosition = p;
        return o->ref();
    };
    fit->X1 = point("X1", layout::kX1);
    fit->X2 = point("X2", layout::kX2);
    fit->PointYPref = point("PointYPref", layout::kPointYPref);
}

void BuildStand(World& world) {
    GameObject* location = Picture(world, nullptr, "Location", "locations/desert.svg", layout::kBackdrop,
                                   layout::kBackdropScale);
    location->tag = "Location";
    Picture(world, nullptr, "Counter", "kitchen/counter.svg", layout::kCounter);
    Picture(world, nullptr, "Grill", "kitchen/grill.svg", layout::kGrill);

    GameObject* board = Picture(world, nullptr, "Tablo", "kitchen/tablo.svg", layout::kBoard);
    board->tag = "Tablo";
    board->AddComponent<SetPositionAccaunt>();
    for (auto [tag, dx, align] : {std::tuple{"CurrentAccount", layout::kAccountLabelX, AlignmentMy::Center},
                                  std::tuple{"LevelSalesGoal", layout::kGoalLabelX, AlignmentMy::Center}}) {
        FontMyLabelDef label;
        label.name = tag;
        label.tag = tag;
        label.position = layout::kBoard + Vec3{dx, layout::kBoardLabelY, -1};
        label.style.pixelHeight = layout::kBoardGlyphHeight;
        label.style.color = layout::kBoardTextColor;
        label.alignment = align;
        CreateFontMyLabel(world, label, board);
    }
}

void BuildTrays(World& world) {
    const float z = layout::kSlotZ, front = layout::kFrontRowY;
    const float* gx = layout::kGrillSlotsX;
    const float sy = layout::kGrillSausageY, my = layout::kGrillMeatY;
    Tray(world, "RollsCollection", "kitchen/tray_rolls.svg", layout::kRollsTray,
         {{layout::kRollSlotsX[0], front, z}, {layout::kRollSlotsX[1], front, z}, {layout::kRollSlotsX[2], front, z}});
    Tray(world, "ButtonsCollection", "kitchen/tray_buns.svg", layout::kBunsTray,
         {{layout::kBunSlotsX[0], front, z}, {layout::kBunSlotsX[1], front, z}, {layout::kBunSlotsX[2], front, z}});
    Tray(world, "DisheCollection", "kitchen/tray_plates.svg", layout::kPlatesTray,
         {{layout::kPlateSlotsX[0], front, z}, {layout::kPlateSlotsX[1], front, z}, {layout::kPlateSlotsX[2], front, z}});
    Tray(world, "SausagesCollection", "kitchen/tray_sausages.svg", layout::kSausagesTray,
         {{gx[0], sy, z}, {gx[1], sy, z}, {gx[2], sy, z}});
    for (auto [tag, art] : {std::pair{"MeatsCollection", "kitchen/tray_patties.svg"},
                            std::pair{"FishCollection", "kitchen/tray_fish.svg"},
                            std::pair{"SteakCollection", "kitchen/tray_steak.svg"},
                            std::pair{"MushroomsCollection", "kitchen/tray_mushrooms.svg"}})
        Tray(world, tag, art, layout::kMeatTray, {{gx[0], my, z}, {gx[1], my, z}, {gx[2], my, z}});
    Tray(world, "Salads", "kitchen/tray_salad.svg", layout::kSaladTray,
         {{layout::kSaladTray.x - 22, layout::kTrayRowY + 4, z}, {layout::kSaladTray.x + 22, layout::kTrayRowY + 4, z}});
    Tray(world, "OnionsCollection", "kitchen/tray_onions.svg", layout::kOnionsTray,
         {{layout::kPanLeft.x, layout::kPanLeft.y, z}, {layout::kPanRight.x, layout::kPanRight.y, z}});
    // No level offers eggs; the tag stays so the set-up table is complete.
    Tagged(world, nullptr, "EggCollection", "EggCollection", {0, 0, layout::kEquipmentZ});

    GameObject* pans = Tagged(world, nullptr, "Pans", "Pans", {0, 0, 0});
    Picture(world, pans, "PanLeft", "kitchen/pan.svg", layout::kPanLeft, layout::kPanScale);
    Picture(world, pans, "PanRight", "kitchen/pan.svg", layout::kPanRight, layout::kPanScale);
}

void BuildDrinks(World& world) {
    struct Drink {
        const char* tag;
        const char* art;
        Vec3 place;
    };
    for (const Drink& d : {Drink{"Coffees", "tea", layout::kDrinkPlaceA}, Drink{"Banans", "banana", layout::kDrinkPlaceA},
                           Drink{"Carrots", "carrot", layout::kDrinkPlaceA},
                           Drink{"CocaCollas", "cola", layout::kDrinkPlaceB},
                           Drink{"Candys", "candy", layout::kDrinkPlaceB}}) {
        const std::string trayArt = std::string("kitchen/tray_drink_") + d.art + ".svg";
        const std::string drinkArt = std::string("kitchen/drink_") + d.art + ".svg";
        GameObject* tray = Tray(world, d.tag, trayArt.c_str(), d.place,
                                {{d.place.x - 25, d.place.y + 14, layout::kSlotZ},
                                 {d.place.x + 25, d.place.y + 14, layout::kSlotZ}});
        for (GameObject* slot : tray->children())
            if (slot->name.rfind("Point", 0) == 0) Picture(world, slot, "Drink", drinkArt, {0, 0, 0}, 0.8f);
    }
}

void BuildTools(World& world) {
    GameObject* fryer = Picture(world, nullptr, "PotatoesCollection", "kitchen/fryer.svg", layout::kFryer);
    fryer->tag = "PotatoesCollection";
    GameObject* trash = Picture(world, nullptr, "Trash", "kitchen/trash.svg", layout::kTrash, layout::kTrashScale);
    trash->tag = "Trash";

    GameObject* ketchupParent = Tagged(world, nullptr, "KetchupParent", "KetchupParent",
                                       {-layout::kDesignWidth / 2, layout::kBottleY, layout::kBottleZ});
    Picture(world, ketchupParent, "Ketchup", "kitchen/ketchup_bottle.svg", {layout::kBottleInset, 0, 0})->tag =
        "Ketchup";
    GameObject* mustardParent = Tagged(world, nullptr, "GorchicaParent", "GorchicaParent",
                                       {layout::kDesignWidth / 2, layout::kBottleY, layout::kBottleZ});
    Picture(world, mustardParent, "Gorchica", "kitchen/mustard_bottle.svg", {-layout::kBottleInset, 0, 0})->tag =
        "Gorchica";
}

}  // namespace

void BuildTest2d(World& world) {
    world.BeginBuild();
    BuildCamera(world);
    BuildStand(world);
    BuildTrays(world);
    BuildDrinks(world);
    BuildTools(world);
    world.CreateObject("LoadLevel")->AddComponent<LoadLevel>();
    world.EndBuild();
}

}  // namespace scenes
