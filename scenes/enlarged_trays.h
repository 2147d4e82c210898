// The shop's enlarged trays: templates of trays with four slots (six for the
// fryer), with the standard trays' tags, hand-out names and items, and art of
// their own. BuyBtn swaps one in for the standard tray of the same tag.
#pragma once
#include "engine/object.h"

class BuyBtn;

namespace scenes {

struct EnlargedTrayTemplates {
    engine::TemplateRef Meats4x, Fish4x, Dishe4x, Potatoe6x, Buttons4x, Rolls4x, Sausages4x, Mushroom4x, Steak4x;
};

// The nine templates (made once per call).
EnlargedTrayTemplates MakeEnlargedTrays();
// Gives a BuyBtn the nine templates.
void GiveEnlargedTrays(BuyBtn& buy);

}  // namespace scenes
