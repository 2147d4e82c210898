// The working day's scene content: the in-level menu with its templates (the
// backdrop, the start card, the won-day and lost-day screens), the clock, the
// loading label and the clouds of the sky.
#pragma once

struct GameServices;

namespace engine {
class World;
}

namespace scenes {

// Puts the day's pieces into the gameplay scene being built.
void BuildDay(engine::World& world);

// Points the level set-up and the screen layout at the in-level menu and the
// clock (the scenes' service wiring calls it).
void InstallDay(GameServices& services);

}  // namespace scenes
