// The menu scene: the start menu (Training, New game, Exit and the sound
// switch) and the level map of five islands with their level grids, the
// island-unlock message of the window stack, and the rate window. The map is
// shown at once when the scene is entered from a level (Menu, or Next after
// an island's last level), with the island of the chosen level open and its
// level pulsing.
#pragma once

namespace engine {
class Camera;
class World;
}

namespace scenes {

// Name of the menu scene.
inline constexpr const char* kMenu = "menu";

void BuildMenuScene(engine::World& world);

// The camera of the menus' widgets over a scene's main camera: a UICamera
// drawing (and taking the pointer on) the layer named "UI" only, in front of
// the main camera, showing the design screen fitted into the window. The
// main camera stops drawing that layer. Returns the new camera.
engine::Camera& BuildUICamera(engine::Camera& main);

// The UI layer's number (named "UI" by BuildUICamera).
int UILayer();

// Binds the currency characters of the labels to their pictures: '#' likes,
// '%' rubies, '$' money, '@' stars, 'æ' energy.
void BindCurrencyPictures();

}  // namespace scenes
