/*
 * Connects the scene builders to the world and starts the game at a level or at the menu.
 * RegisterGameScenes must run first, since both starts load a scene by its registered name. Each
 * start then makes sure the reporter and settings objects exist, writes its choice into
 * GameSattings statics and loads the scene at once.
 */
#include "scenes/scenes.h"

#include <string>

#include "analytics/face_book_main.h"
#include "audio/audio_registry.h"
#include "audio/chack_box_sound.h"
#include "core/game_sattings.h"
#include "core/services.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "menus/buy_btn.h"
#include "presentation/pictures.h"
#include "presentation/text_hooks.h"
#include "scenes/day_prefabs.h"
#include "scenes/enlarged_trays.h"
#include "scenes/shop_prefabs.h"
#include "scenes/menu_scene.h"
#include "scenes/stand_layout.h"
#include "scenes/test2d.h"

namespace scenes {

namespace {

// The run's settings object, created once and kept across scene loads.
GameSattings& Settings(engine::World& world) {
    // Found by tag, so repeated starts reuse one object. A tagged object without the component
    // does not count, and a new one is made.
    if (engine::GameObject* o = world.FindWithTag("GameSattings"))
        if (auto* gs = o->GetComponent<GameSattings>()) return *gs;
    engine::GameObject* o = world.CreateObject("GameSattings");
    o->tag = "GameSattings";
    auto* gs = o->AddComponent<GameSattings>();
    gs->Desert = PictureMaterial("locations/desert.svg");
    gs->Winter = PictureMaterial("locations/winter.svg");
    gs->Swamp = PictureMaterial("locations/swamp.svg");
    gs->Mars = PictureMaterial("locations/mars.svg");
    gs->HellHell = PictureMaterial("locations/hell.svg");
    GiveEnlargedTrays(*o->AddComponent<BuyBtn>());
    return *gs;
}

// The analytics reporter of the run, kept across scene loads.
void Analytics(engine::World& world) {
    // The static Instance is the guard, so once ResetRun has nulled it, the next start creates a
    // new reporter.
    if (FaceBookMain::Instance) return;
    engine::GameObject* o = world.CreateObject("FaceBookMain");
    world.DontDestroyOnLoad(o);
    o->AddComponent<FaceBookMain>();
}

}  // namespace

void InstallGameServices() {
    GameServices& services = Services();
    // Emptied before the installers run, so nothing from an earlier install remains; clearing
    // later would wipe what they set.
    services = {};
    InstallTextServices(services);
    InstallDay(services);
    InstallShop(services);
    services.SetTrashText = [](engine::GameObject& text, const std::string& str) { SetFloatingText(text, str); };
    services.SetPositionSoundSwitch = [](engine::World& w) {
        // Does nothing in a world that has no sound switch.
        if (auto* button = w.FindObjectOfType<ChackBoxSound>()) {
            button->SetPosition();
            button->ChackState();
        }
    };
}

engine::Camera& MakeMainCamera(engine::World& world) {
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->localPosition = {0, 0, layout::kCameraZ};
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->isMain = true;
    // Orthographic size is half the visible height, hence the division by 2.
    camera->orthographicSize = layout::kDesignHeight / 2;
    camera->background = layout::kSkyDesert;
    return *camera;
}

void RegisterGameScenes(engine::World& world) {
    InstallGameServices();
    InstallAudioRegistry(world);
    world.RegisterScene(kGameplay, BuildTest2d);
    world.RegisterScene(kMenu, BuildMenuScene);
}

bool StartLevel(engine::World& world, int level) {
    // Checked before anything is created or selected: 0 and 52 are refused and leave the world as
    // it was, while 1 and 51 pass.
    if (level < 1 || level > 51) {
        engine::Log::Error("There is no level " + std::to_string(level) + "; levels go from 1 to 51");
        return false;
    }
    Analytics(world);
    Settings(world);
    // Must come before the load, which happens inside the call, so the chosen level is already set
    // when the scene is built.
    GameSattings::SetLevel(level);
    world.LoadSceneNow(kGameplay);
    return true;
}

void StartMenu(engine::World& world) {
    Analytics(world);
    Settings(world);
    // Set before the load for the same reason as the level in StartLevel.
    GameSattings::MenuState = MenuState::StartMenu;
    world.LoadSceneNow(kMenu);
}

}  // namespace scenes
