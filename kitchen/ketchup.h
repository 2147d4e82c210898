// The ketchup bottle: its holder stands at the bottom-left corner of the
// screen. Its FindContainer adds Ketchup.
#pragma once
#include "kitchen/sauce_bottle.h"

class Ketchup : public SauceBottle {
protected:
    float CornerX() const override { return 0; }
};
