// The game's scenes, built in code. The app registers them once, then starts
// the game at a level (or later at the menu).
#pragma once

namespace engine {
class Camera;
class World;
}

namespace scenes {

// Name of the gameplay scene: the stand's counter for the selected level.
inline constexpr const char* kGameplay = "test2d";

// Fills Services() with what the game's scenes provide (bitmap text labels,
// the trash can's charge text, the sound switch's placement). The one place
// the services are installed; RegisterGameScenes calls it.
void InstallGameServices();

// The scene's main camera (tag "MainCamera", at the stand's camera depth,
// showing the design height, over the first island's sky); each scene adds
// what it needs beside it.
engine::Camera& MakeMainCamera(engine::World& world);

// Installs the services and registers every scene of the game with the world.
void RegisterGameScenes(engine::World& world);

// Creates the run's persistent objects (the settings object that loads the
// player's progress) if they do not exist yet, selects `level` (1..51) and
// loads the gameplay scene at once. Returns false, with a logged reason, when
// the level is outside 1..51.
bool StartLevel(engine::World& world, int level);

// The same persistent objects, then the menu scene at once, at its start menu.
void StartMenu(engine::World& world);

}  // namespace scenes
