// The working day's scene content: the in-level menu with its templates (the
// backdrop, the start card, the won-day and lost-day screens), the clock, the
// loading label and the clouds of the sky.
#pragma once

namespace engine {
class World;
}

namespace scenes {

// Puts the day's pieces into the gameplay scene being built.
void BuildDay(engine::World& world);

// Points the level set-up and the screen layout at the in-level menu and the
// clock. Call once at start-up.
void InstallDay();

}  // namespace scenes
