/*
 * Keeps the newest menu music object across scene loads and destroys the objects of any others.
 */
#include "audio/menu_music.h"

#include "engine/world.h"

MenuMusic* MenuMusic::Find(engine::World& world, const MenuMusic* except) {
    for (engine::GameObject* o : world.Objects()) {
        if (o->isDestroying()) continue;
        for (MenuMusic* m : o->GetComponents<MenuMusic>())
            if (m != except) return m;
    }
    return nullptr;
}

void MenuMusic::OnCreate() {
    engine::World& w = world();
    w.DontDestroyOnLoad(&gameObject());
    // Find skips objects already being destroyed, so each pass moves on to another one.
    while (MenuMusic* other = Find(w, this)) {
        if (&other->gameObject() == &gameObject()) break;  // two on one object: keep the object
        w.Destroy(&other->gameObject());
    }
}
