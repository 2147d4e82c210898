/*
 * Turns a press and a release on an item into one attempt to serve a customer. The press publishes
 * the item's kind in the shared OnTouchEvents state; the release puts the item back, looks for an
 * order bubble and passes the matching kind to Dream, which decides and sets the price. OnStart
 * must run first, because the container it looks up is what food is judged by.
 */
#include "customers/find_people_dream.h"

#include "customers/dream.h"
#include "customers/people_logic.h"
#include "engine/world.h"
#include "kitchen/container.h"
#include "kitchen/point_info.h"

void FindPeopleDream::OnStart() {
    if (FindTagName.empty()) FindTagName = "People";
    container = gameObject().GetComponent<Container>();
}

bool FindPeopleDream::IsFood() const {
    switch (dreamType) {
        case DreamType::HotDogRoll:
        case DreamType::HotDogButton:
        case DreamType::DisheFish:
        case DreamType::DisheSteak:
        case DreamType::DisheMushroom:
        case DreamType::DisheRice: return true;
        default: return false;
    }
}

// This is wider than "food": fries and DreamType::None also count as not a drink.
bool FindPeopleDream::IsNotDrink() const {
    switch (dreamType) {
        case DreamType::DrinkTea:
        case DreamType::DrinkCocaColla:
        case DreamType::DrinkBanan:
        case DreamType::DrinkCandy:
        case DreamType::DrinkCarrots: return false;
        default: return true;
    }
}

float FindPeopleDream::GetState() const {
    // A food item without a Container also gives 1, so it can still be offered; Dream then prices
    // it as holding nothing.
    if (!IsFood() || !container) return 1;
    int main = -1;
    switch (dreamType) {
        case DreamType::HotDogRoll: main = container->GatStateSausage(); break;
        case DreamType::HotDogButton: main = container->GatStateMeat(); break;
        case DreamType::DisheFish: main = container->GatStateFish(); break;
        case DreamType::DisheSteak: main = container->GatStateSteak(); break;
        case DreamType::DisheMushroom: main = container->GatStateMushroom(); break;
        case DreamType::DisheRice: main = container->GatStateRice(); break;
        default: break;
    }
    // Only the presence of the main ingredient matters here. Its grill state affects the price,
    // not whether the item may be offered.
    return main != -1 ? 1.0f : 0.0f;
}

// The first tagged object whose PeopleLogic returns a bubble wins. The pointer position is not
// tested in this loop.
Dream* FindPeopleDream::IsMouseEnterPeople() const {
    for (engine::GameObject* o : world().FindObjectsWithTag(FindTagName))
        if (auto* people = o->GetComponent<PeopleLogic>())
            if (Dream* dream = people->Dream()) return dream;
    return nullptr;
}

namespace {

// Call only for food kinds: anything not listed, fries and drinks included, comes out as Hot_dog.
HotDogType FoodOf(DreamType kind) {
    switch (kind) {
        case DreamType::HotDogButton: return HotDogType::Hamburger;
        case DreamType::DisheFish: return HotDogType::DisheFish;
        case DreamType::DisheSteak: return HotDogType::DisheSteak;
        case DreamType::DisheMushroom: return HotDogType::DisheMushroom;
        case DreamType::DisheRice: return HotDogType::DisheRice;
        default: return HotDogType::Hot_dog;
    }
}

DrinkType DrinkOf(DreamType kind) {
    switch (kind) {
        case DreamType::DrinkTea: return DrinkType::Tea;
        case DreamType::DrinkCocaColla: return DrinkType::CocaColla;
        case DreamType::DrinkBanan: return DrinkType::Banan;
        case DreamType::DrinkCandy: return DrinkType::Candy;
        case DreamType::DrinkCarrots: return DrinkType::Carrots;
        default: return DrinkType::None;
    }
}

}  // namespace

void FindPeopleDream::OnPointerDown() {
    // A food item still lacking its main ingredient is announced as None rather than by its kind.
    OnTouchEvents::CurrentComponetDreamState = IsFood() && GetState() != 1 ? DreamType::None : dreamType;
}

void FindPeopleDream::OnPointerUp() {
    engine::GameObject& self = gameObject();
    // The item goes back before any customer is looked for, so a refused one is already in its
    // place.
    if (IsNotDrink())
        if (engine::GameObject* parent = self.parent()) self.SetPosition(parent->position());
    Dream* dream = IsMouseEnterPeople();
    if (!dream) return;
    if (!IsNotDrink()) {
        // The drink stays where it is, served or not.
        dream->RemuveDrink(DrinkOf(dreamType));
        return;
    }
    // Fries are offered as one portion, the value Dream stores for every fries order.
    const bool served = IsFood() ? dream->RemuveFood(FoodOf(dreamType), GetState(), container)
                                 : dream->RemuveFrenchFries(FrenchFriesType::FrenchFries1);
    if (!served) return;
    engine::GameObject* parent = self.parent();
    PointInfo* slot = parent ? parent->GetComponent<PointInfo>() : nullptr;
    if (!slot) return;
    // Reached only after the customer accepted the item. The slot is emptied and the announced
    // kind cleared before the item itself is destroyed.
    slot->RemoveComponent();
    OnTouchEvents::CurrentComponetDreamState = DreamType::None;
    world().Destroy(&self);
}
