// The plain level map: every open level as a button with its stars, the next
// level to play pulsing. A press on a level starts it in the gameplay scene.
#pragma once

namespace engine {
class World;
}

namespace scenes {

// Name of the level map scene.
inline constexpr const char* kMenu = "menu";

void BuildMenuScene(engine::World& world);

}  // namespace scenes
