// On the plates: tells the plate's serving source which plated dish the level
// serves (fish, mushroom or steak), so a customer who wants it lights up.
#pragma once
#include "engine/object.h"

class ImportSett : public engine::Behaviour {
public:
    void OnStart() override;
};
