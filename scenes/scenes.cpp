#include "scenes/scenes.h"

#include "core/game_sattings.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "presentation/sample_sprite.h"

namespace scenes {

namespace {

void BuildGameplay(engine::World& world) {
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -100};
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->orthographicSize = 270;

    engine::GameObject* loader = world.CreateObject("LoadLevel");
    loader->AddComponent<LoadLevel>();
}

}  // namespace

void RegisterGameScenes(engine::World& world) { world.RegisterScene(kGameplay, BuildGameplay); }

bool StartLevel(engine::World& world, int level) {
    if (level < 1 || level > 51) {
        engine::Log::Error("There is no level " + std::to_string(level) + "; levels go from 1 to 51");
        return false;
    }
    if (!world.FindWithTag("GameSattings")) {
        engine::GameObject* o = world.CreateObject("GameSattings");
        o->tag = "GameSattings";
        o->AddComponent<GameSattings>();
    }
    GameSattings::SetLevel(level);
    world.LoadSceneNow(kGameplay);
    return true;
}

}  // namespace scenes
