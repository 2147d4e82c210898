// The drop source of something a customer can order (a finished food item, a
// drink, fries): says which kind it is. The serving itself comes with the
// customers.
#pragma once
#include "core/vocabulary.h"
#include "engine/object.h"

class FindPeopleDream : public engine::Behaviour {
public:
    DreamType dreamType = DreamType::None;
};
