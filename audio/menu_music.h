// Marks the menu music object: it survives scene loads, and a new one
// replaces any other so exactly one plays.
#pragma once
#include "engine/object.h"

class MenuMusic : public engine::Behaviour {
public:
    void OnCreate() override;

    // The live menu music object of the world, if any (other than `except`).
    static MenuMusic* Find(engine::World& world, const MenuMusic* except = nullptr);
};
