// The few things the game's behaviours ask of pieces that sit above or beside
// them: the bitmap text, the in-level menu, the screen-anchored pieces of other
// stations. One struct, filled in one place by scenes/ (InstallGameServices in
// scenes/scenes.cpp) and emptied again by ResetRun(). Every member starts
// empty, and an empty member means "no such piece here": the caller does what
// its comment says instead, so a test world without the scene's wiring works.
#pragma once
#include <functional>
#include <string>

#include "progress/counting_label.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

struct GameServices {
    // Level set-up (GameSattings::LoadingLevel).
    // Shows the sales goal text on its label. Empty: the goal is not shown.
    std::function<void(engine::GameObject& label, const std::string& text)> SetGoalLabel;
    // Starts the in-level menu's start card. Empty: no start card.
    std::function<void(engine::GameObject& menu)> StartLevelMenu;
    // Opens the shop window of the menu stack (the in-level menu's shop
    // button). Empty: the shop button does nothing and is not drawn.
    std::function<void()> OpenShopWindow;
    // Level set-up: installs the bought trays for the current level, given the
    // settings object (its shop behaviour forgets what it applied before).
    // Empty: the standard trays stay.
    std::function<void(engine::GameObject& settings)> InstallBoughtItems;

    // The day's cash account: the label of the object tagged "CurrentAccount".
    // Empty, or an empty result: there is no label ("Ops!!!" on every amount).
    std::function<CountingLabel()> FindCurrentAccountLabel;
    // The energy counter's own label (EnergyNumber, on its first frame), given
    // the counter's object. Empty, or an empty result: the energy is not shown.
    std::function<CountingLabel(engine::GameObject& owner)> FindEnergyLabel;

    // The trash can writes its charge into the object made from its text
    // template. Empty: the text object is made but left as built.
    std::function<void(engine::GameObject& text, const std::string& str)> SetTrashText;

    // Screen layout (CameraSetPosition): each given the object found by its tag
    // ("Watch", "Ketchup", "Gorchica"). Empty: the object is sent the message
    // "SetPosition". The sound switch's finds the switch itself and runs its
    // placement and state refresh; empty: the switch is not re-placed.
    std::function<void(engine::GameObject& watch)> SetPositionWatch;
    std::function<void(engine::GameObject& bottle)> SetPositionKetchup;
    std::function<void(engine::GameObject& bottle)> SetPositionGorchica;
    std::function<void(engine::World& world)> SetPositionSoundSwitch;
};

// The services of this run. Change members through it; do not keep a
// reference to a member past ResetRun().
GameServices& Services();
