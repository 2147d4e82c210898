// The mustard bottle: its holder stands at the bottom-right corner of the
// screen. Its FindContainer adds Gorchica.
#pragma once
#include "engine/world.h"
#include "kitchen/sauce_bottle.h"

class Gorchica : public SauceBottle {
protected:
    float CornerX() const override { return static_cast<float>(world().screenWidth()); }
};
