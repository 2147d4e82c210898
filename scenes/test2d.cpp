// The gameplay scene: the stand's counter with every piece of equipment any
// level uses. The level set-up removes what the current level does not use.
#include <string>
#include <tuple>

#include "audio/audio.h"
#include "audio/chack_box_sound.h"
#include "core/game_sattings.h"
#include "customers/find_people_dream.h"
#include "customers/import_sett.h"
#include "engine/world.h"
#include "kitchen/drag_shadow.h"
#include "kitchen/move_component.h"
#include "kitchen/prefabs_food.h"
#include "kitchen/prefabs_tools.h"
#include "kitchen/trash.h"
#include "levelflow/menu_layer.h"
#include "presentation/font_my.h"
#include "presentation/pictures.h"
#include "presentation/sample_sprite.h"
#include "presentation/screen_layout.h"
#include "presentation/text_hooks.h"
#include "scenes/customers_prefabs.h"
#include "scenes/day_prefabs.h"
#include "scenes/scenes.h"
#include "scenes/stand_layout.h"
#include "scenes/test2d.h"
#include "scenes/tutorial_prefabs.h"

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

// What a food item on the counter carries besides its parts: it can be served.
kitchen::FoodItemOptions Servable(DreamType kind, bool importDish = false) {
    kitchen::FoodItemOptions options;
    options.standZ = layout::kSlotZ;
    options.decorate = [kind, importDish](GameObject& root) {
        root.AddComponent<FindPeopleDream>()->dreamType = kind;
        if (importDish) root.AddComponent<ImportSett>();
    };
    return options;
}

kitchen::IngredientOptions Ingredient() { return {}; }

// A tray the player taps: its picture, its tap area and its slots (children
// placed at world positions, which may lie elsewhere on the counter). Without
// a tray definition it is a drink place: no slots, the drink sits on it.
// `pictureY` puts the picture and the tap area that far above the tray's origin.
GameObject* Tray(World& world, const char* tag, const std::string& art, Vec3 position,
                 std::initializer_list<Vec3> slots, const kitchen::TrayDef* def = nullptr, float pictureY = 0) {
    GameObject* tray = Tagged(world, nullptr, tag, tag, position);
    Picture(world, tray, "Picture", art, {0, pictureY, 0}, layout::kTrayScale);
    TapArea(*tray, {150 * layout::kTrayScale, 70 * layout::kTrayScale}, {0, pictureY});
    int n = 0;
    for (Vec3 p : slots) {
        GameObject* slot = world.CreateObject("Point" + std::to_string(++n), tray);
        slot->SetPosition(p);
    }
    if (def) kitchen::EquipTray(*tray, *def);
    return tray;
}


}  // namespace

kitchen::TrayDef StandTrayDef(std::string_view tag) {
    auto with = [](kitchen::TrayDef def, engine::TemplateRef item) {
        def.item = std::move(item);
        return def;
    };
    auto grilled = [&with](kitchen::TrayDef def, kitchen::Grilled kind) {
        return with(std::move(def), kitchen::GrilledTemplate(kind, Ingredient()));
    };
    if (tag == "RollsCollection")
        return with(kitchen::RollsTray(), kitchen::HotDogRollTemplate(Servable(DreamType::HotDogRoll)));
    if (tag == "ButtonsCollection")
        return with(kitchen::BunsTray(), kitchen::BurgerBunTemplate(Servable(DreamType::HotDogButton)));
    if (tag == "DisheCollection")
        return with(kitchen::PlatesTray(), kitchen::PlateTemplate(Servable(DreamType::DisheFish, true)));
    if (tag == "SausagesCollection") return grilled(kitchen::SausagesTray(), kitchen::Grilled::Sausage);
    if (tag == "MeatsCollection") return grilled(kitchen::PattiesTray(), kitchen::Grilled::Patty);
    if (tag == "FishCollection") return grilled(kitchen::FishTray(), kitchen::Grilled::Fish);
    if (tag == "SteakCollection") return grilled(kitchen::SteakTray(), kitchen::Grilled::Steak);
    if (tag == "MushroomsCollection") return grilled(kitchen::MushroomsTray(), kitchen::Grilled::Mushroom);
    if (tag == "OnionsCollection") return grilled(kitchen::OnionsTray(), kitchen::Grilled::Onion);
    if (tag == "Salads") return with(kitchen::SaladsTray(), kitchen::SaladTemplate(Ingredient()));
    return {};
}

engine::TemplateRef StandFriesTemplate() {
    return prefabs_tools::FrenchFriesTemplate(
        [](GameObject& root) { root.AddComponent<FindPeopleDream>()->dreamType = DreamType::FrenchFries; });
}

namespace {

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

// A mirrored copy of the location picture shows what its parent shows: the
// level set-up gives the parent the island's picture.
class SameLook : public engine::Behaviour {
public:
    void OnLateUpdate() override {
        engine::GameObject* up = gameObject().parent();
        auto* from = up ? up->GetComponent<engine::MeshRenderer>() : nullptr;
        auto* own = gameObject().GetComponent<engine::MeshRenderer>();
        if (from && own && own->sharedMaterial() != from->sharedMaterial()) own->SetSharedMaterial(from->sharedMaterial());
    }
};

// Draws the menus' layer after the stand's camera, from the same place and
// with the same view: it hangs under the stand's camera and takes its size
// and depth range after every frame's layout.
class MenuCamera : public engine::Behaviour {
public:
    void OnStart() override { Follow(); }
    void OnLateUpdate() override { Follow(); }

private:
    void Follow() {
        engine::GameObject* parent = gameObject().parent();
        auto* stand = parent ? parent->GetComponent<engine::Camera>() : nullptr;
        auto* own = gameObject().GetComponent<engine::Camera>();
        if (!stand || !own) return;
        own->orthographicSize = stand->orthographicSize;
        own->nearClip = stand->nearClip;
        own->farClip = stand->farClip;
    }
};

void BuildMenuCamera(engine::Camera& stand) {
    constexpr std::uint32_t kMenus = 1u << levelflow::kMenuLayer;
    stand.cullingMask &= ~kMenus;
    stand.eventMask &= ~kMenus;
    GameObject* o = stand.world().CreateObject("Menu Camera", &stand.gameObject());
    o->localPosition = {0, 0, 0};
    auto* menus = o->AddComponent<engine::Camera>();
    menus->isMain = false;
    menus->depth = stand.depth + 1;
    menus->cullingMask = kMenus;
    menus->eventMask = kMenus;
    menus->orthographicSize = stand.orthographicSize;
    menus->nearClip = stand.nearClip;
    menus->farClip = stand.farClip;
    o->AddComponent<MenuCamera>();
}

void BuildCamera(World& world) {
    // The first scene's camera is rescaled to one unit per pixel and then zoomed
    // by the layout; a later scene's camera starts from the design size.
    engine::Camera* camera = &MakeMainCamera(world);
    GameObject* cam = &camera->gameObject();
    camera->nearClip = layout::kCameraNearClip;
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
    fit->PointYTop = point("PointYTop", layout::kPointYTop);
    BuildMenuCamera(*camera);
}

void BuildStand(World& world) {
    GameObject* location = Picture(world, nullptr, "Location", "locations/desert.svg", layout::kBackdrop,
                                   layout::kBackdropScale);
    location->tag = "Location";
    GameObject* counter = Picture(world, nullptr, "Counter", "kitchen/counter.svg", layout::kCounter);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wing = Picture(world, location, side < 0 ? "LocationLeft" : "LocationRight", "locations/desert.svg",
                                   {side * layout::kBackdropWingX, 0, layout::kBackdropWingDZ});
        wing->localScale = {-1, 1, 1};
        wing->AddComponent<SameLook>();
        // Children of the counter, so they go wherever it goes (the shop slides it).
        GameObject* part = Picture(world, counter, side < 0 ? "CounterLeft" : "CounterRight", "kitchen/counter_wing.svg",
                                    {side * layout::kCounterWing.x, 0, layout::kCounterWing.z - layout::kCounter.z});
        part->localScale = {side, 1, 1};
    }
    Picture(world, nullptr, "Grill", "kitchen/grill.svg", layout::kGrill);

    // The board hangs from the top edge of the screen: its picture sits below its own origin.
    GameObject* board = Tagged(world, nullptr, "Tablo", "Tablo", layout::kBoard);
    Picture(world, board, "Board", "kitchen/tablo.svg", {0, layout::kBoardDrop, 0});
    board->AddComponent<SetPositionAccaunt>();
    for (auto [tag, dx, align] : {std::tuple{"CurrentAccount", layout::kAccountLabelX, AlignmentMy::Center},
                                  std::tuple{"LevelSalesGoal", layout::kGoalLabelX, AlignmentMy::Center}}) {
        FontMyLabelDef label;
        label.name = tag;
        label.tag = tag;
        label.position = layout::kBoard + Vec3{dx, layout::kBoardDrop + layout::kBoardLabelY, -1};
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
    const auto rolls = StandTrayDef("RollsCollection");
    const auto buns = StandTrayDef("ButtonsCollection");
    const auto plates = StandTrayDef("DisheCollection");
    Tray(world, "RollsCollection", "kitchen/tray_rolls.svg", layout::kRollsTray,
         {{layout::kRollSlotsX[0], front, z}, {layout::kRollSlotsX[1], front, z}, {layout::kRollSlotsX[2], front, z}},
         &rolls);
    Tray(world, "ButtonsCollection", "kitchen/tray_buns.svg", layout::kBunsTray,
         {{layout::kBunSlotsX[0], front, z}, {layout::kBunSlotsX[1], front, z}, {layout::kBunSlotsX[2], front, z}},
         &buns);
    Tray(world, "DisheCollection", "kitchen/tray_plates.svg", layout::kPlatesTray,
         {{layout::kPlateSlotsX[0], front, z}, {layout::kPlateSlotsX[1], front, z}, {layout::kPlateSlotsX[2], front, z}},
         &plates);

    const auto sausages = StandTrayDef("SausagesCollection");
    Tray(world, "SausagesCollection", "kitchen/tray_sausages.svg", layout::kSausagesTray,
         {{gx[0], sy, z}, {gx[1], sy, z}, {gx[2], sy, z}}, &sausages);
    const std::tuple<const char*, const char*> meats[] = {{"MeatsCollection", "kitchen/tray_patties.svg"},
                                                          {"FishCollection", "kitchen/tray_fish.svg"},
                                                          {"SteakCollection", "kitchen/tray_steak.svg"},
                                                          {"MushroomsCollection", "kitchen/tray_mushrooms.svg"}};
    for (const auto& [tag, art] : meats) {
        const auto def = StandTrayDef(tag);
        Tray(world, tag, art, layout::kMeatTray, {{gx[0], my, z}, {gx[1], my, z}, {gx[2], my, z}}, &def);
    }

    const auto salads = StandTrayDef("Salads");
    Tray(world, "Salads", "kitchen/tray_salad.svg", layout::kSaladTray,
         {{layout::kSaladTray.x - layout::kSaladSlotDX, layout::kTrayRowY + layout::kSaladSlotRise, z},
          {layout::kSaladTray.x + layout::kSaladSlotDX, layout::kTrayRowY + layout::kSaladSlotRise, z}},
         &salads);
    const auto onions = StandTrayDef("OnionsCollection");
    Tray(world, "OnionsCollection", "kitchen/tray_onions.svg", layout::kOnionsTray,
         {{layout::kPanLeft.x + layout::kPanBowl.x, layout::kPanLeft.y + layout::kPanBowl.y, z},
          {layout::kPanRight.x + layout::kPanBowl.x, layout::kPanRight.y + layout::kPanBowl.y, z}},
         &onions);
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
        DreamType kind;
        Vec3 place;
    };
    for (const Drink& d : {Drink{"Coffees", "tea", DreamType::DrinkTea, layout::kDrinkPlaceA},
                           Drink{"Banans", "banana", DreamType::DrinkBanan, layout::kDrinkPlaceA},
                           Drink{"Carrots", "carrot", DreamType::DrinkCarrots, layout::kDrinkPlaceA},
                           Drink{"CocaCollas", "cola", DreamType::DrinkCocaColla, layout::kDrinkPlaceB},
                           Drink{"Candys", "candy", DreamType::DrinkCandy, layout::kDrinkPlaceB}}) {
        // The drink's home is its tray's origin (at the drink's depth); the tray's
        // picture and tap area sit kDrinkRise below it, so the drink stands on
        // the tray from the start and comes back to the same spot after a drag.
        const Vec3 home = d.place + Vec3{0, layout::kDrinkRise, 0};
        GameObject* tray = Tray(world, d.tag, std::string("kitchen/tray_drink_") + d.art + ".svg", home, {},
                                nullptr, -layout::kDrinkRise);
        const std::string drinkArt = std::string("kitchen/drink_") + d.art + ".svg";
        GameObject* drink = Picture(world, tray, "Drink", drinkArt, {0, 0, 0}, layout::kDrinkScale);
        drink->SetPosition({home.x, home.y, layout::kDrinkZ});
        TapArea(*drink, drinkArt);
        auto* move = drink->AddComponent<MoveComponent>();
        move->type = TypeMove::Drink;
        move->FindCollectionsTagName = d.tag;
        move->Zz = layout::kDrinkZ;
        drink->AddComponent<FindPeopleDream>()->dreamType = d.kind;
    }
}

void BuildTools(World& world) {
    const Vec3 fries[] = {{layout::kFriesSlotsX[0], layout::kFrontRowY, layout::kSlotZ},
                          {layout::kFriesSlotsX[1], layout::kFrontRowY, layout::kSlotZ}};
    prefabs_tools::MakeFryer(world, layout::kFryer, fries, StandFriesTemplate());

    FloatingTextDef charge;
    charge.style.pixelHeight = layout::kChargeGlyphHeight;
    charge.style.color = layout::kChargeTextColor;
    charge.offsetX = layout::kChargeTextDX;
    prefabs_tools::MakeTrash(world, layout::kTrash, layout::kTrashScale, FloatingTextTemplate(charge));

    const float bottleZ = layout::kBottleZ;
    prefabs_tools::MakeKetchup(world, {-layout::kDesignWidth / 2, layout::kBottleY, bottleZ}, layout::kBottleInset);
    prefabs_tools::MakeGorchica(world, {layout::kDesignWidth / 2, layout::kBottleY, bottleZ}, layout::kBottleInset);
}

// The day's music and the three-state sound button at the bottom of the screen.
void BuildSound(World& world) {
    GameObject* music = world.CreateObject("Music");
    auto* source = music->AddComponent<engine::AudioSource>();
    source->clip = engine::MakeClip("music", "sounds/menu_music_loop.wav", layout::kMusicSeconds);
    source->loop = true;
    source->playOnAwake = false;  // the sound switches start it
    music->AddComponent<Audio>()->Source = source;

    GameObject* button = world.CreateObject("SoundSwitch");
    // Usable in the pause menu too: it is drawn with the menus, over the dimming.
    button->layer = levelflow::kMenuLayer;
    button->AddComponent<engine::MeshFilter>();
    button->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PictureMaterial("ui/sound_music_and_sound.svg"));
    button->AddComponent<SampleSprite>()->zero = {0.5f, 0};  // stands on the bottom edge of the screen
    TapArea(*button, {layout::kSoundButtonSide, layout::kSoundButtonSide}, {0, layout::kSoundButtonSide / 2});
    auto* sw = button->AddComponent<ChackBoxSound>();
    sw->ChackStateMusicAndSound = PictureMaterial("ui/sound_music_and_sound.svg");
    sw->ChackStateSound = PictureMaterial("ui/sound_only.svg");
    sw->ChackStateOff = PictureMaterial("ui/sound_off.svg");
}

}  // namespace

void BuildTest2d(World& world) {
    world.BeginBuild();
    BuildCamera(world);
    BuildStand(world);
    BuildTrays(world);
    BuildDrinks(world);
    BuildTools(world);
    BuildSound(world);
    BuildCustomers(world);
    // The tutorial steps before the clock in every frame, so a step the
    // clock's start sets is shown in the frame after, as every other step is.
    BuildTutorial(world);
    BuildDay(world);
    Picture(world, nullptr, "DragShadow", "kitchen/drag_shadow.svg", {0, 0, layout::kCameraZ})
        ->AddComponent<DragShadow>();
    world.CreateObject("LoadLevel")->AddComponent<LoadLevel>();
    world.EndBuild();
}

}  // namespace scenes
