#include "customers/find_people_dream.h"

#include "kitchen/container.h"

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
    return main != -1 ? 1.0f : 0.0f;
}

// Customers are not at the counter yet: no bubble can be entered.
Dream* FindPeopleDream::IsMouseEnterPeople() const { return nullptr; }

void FindPeopleDream::OnPointerDown() {
    OnTouchEvents::CurrentComponetDreamState = IsFood() && GetState() != 1 ? DreamType::None : dreamType;
}

void FindPeopleDream::OnPointerUp() {
    engine::GameObject& self = gameObject();
    if (IsNotDrink())
        if (engine::GameObject* parent = self.parent()) self.SetPosition(parent->position());
}
