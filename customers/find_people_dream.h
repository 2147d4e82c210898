// What a customer can be handed (a finished food item, a drink, a fries
// portion): announces its kind when pressed, so a customer who wants it can
// light up, and on release goes back to its slot and is offered to the
// customer under the pointer.
#pragma once
#include <string>

#include "core/vocabulary.h"
#include "engine/object.h"
#include "kitchen/on_pause.h"

class Container;
class Dream;

class FindPeopleDream : public engine::Behaviour, public IBaseMouseUp {
public:
    std::string FindTagName = "People";
    DreamType dreamType = DreamType::HotDogButton;
    Container* container = nullptr;

    bool IsFood() const;
    bool IsNotDrink() const;
    // 1 when the item can be served: not a food item, or a food item that holds
    // its main ingredient; else 0.
    float GetState() const;
    // The order bubble of the customer entered now, if any.
    Dream* IsMouseEnterPeople() const;

    void OnStart() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
};
