// A soft shadow under whatever the player is holding (a food item, an
// ingredient, a bottle, a drink, fries), so a lifted thing reads as lifted.
// One shadow object in the scene follows the held object; it is hidden while
// nothing is held.
#pragma once
#include "engine/object.h"

class DragShadow : public engine::Behaviour {
public:
    float gap = -10;         // the shadow's centre above (+) or below (-) the held object's lower edge
    float widthShare = 0.9f; // shadow width as a share of the held object's width
    float pictureWidth = 100;

    void OnStart() override { Follow(); }
    void OnLateUpdate() override { Follow(); }

private:
    void Follow();
};
