#include "kitchen/container.h"

#include <memory>
#include <string_view>

#include "audio/audio_sound.h"
#include "kitchen/selected_item.h"

namespace {

using engine::GameObject;

// A part kept at depth d behind the item comes to -d/10, in front of it.
void BringIntoView(GameObject& child) {
    engine::Vec3 p = child.position();
    p.z = p.z / -10.0f;
    child.SetPosition(p);
}

engine::MeshRenderer* RendererOf(GameObject& child) { return child.GetComponent<engine::MeshRenderer>(); }

// The part gets its own copy of the dropped ingredient's material (its grill
// look); the ingredient itself is about to be destroyed.
void TakeMaterial(GameObject& child, const engine::MaterialRef& material) {
    if (!material) return;
    if (engine::MeshRenderer* r = RendererOf(child)) {
        r->SetMaterial(std::make_shared<engine::Material>(*material));
        r->material()->color = material->color;
    }
}

void TakeColour(GameObject& child, const engine::MaterialRef& material) {
    if (!material) return;
    if (engine::MeshRenderer* r = RendererOf(child); r && r->sharedMaterial()) r->material()->color = material->color;
}

// Places a stack part at local (0, y) and keeps its world depth. The depth is
// kept as a world value so that repeated restacking never drifts, wherever the
// item stands.
void PlaceAt(GameObject& child, float y) {
    const float worldZ = child.position().z;
    child.localPosition.x = 0;
    child.localPosition.y = y;
    engine::Vec3 p = child.position();
    p.z = worldZ;
    child.SetPosition(p);
}

GameObject* FirstChild(GameObject& self, std::string_view name) { return self.FindChild(name); }

}  // namespace

bool Container::ChackState(StatesContainer newState) const {
    switch (newState) {
        case StatesContainer::None: return true;
        case StatesContainer::Meat: return !isMeat;
        case StatesContainer::Sausage: return !isSausage;
        case StatesContainer::Onion: return !isOnion;
        case StatesContainer::Ketchup: return !isKetchup;
        case StatesContainer::Gorchica: return !isGorchica;
        case StatesContainer::Salad: return !isSalad;
        case StatesContainer::Fish: return !isFish;
        case StatesContainer::Sauce1: return !isSauce1;
        case StatesContainer::Sauce2: return !isSauce2;
        case StatesContainer::Steak: return !isSteak;
        case StatesContainer::Egg: return !isEgg;
        case StatesContainer::Mushroom: return !isMushroom;
        case StatesContainer::Rice: return !isRice;
    }
    return true;
}

Container::BurgerLayout Container::Layout(bool meat, bool ketchup, bool gorchica) {
    BurgerLayout l;
    if (!meat) {
        // A lone sauce keeps the place it was put at; both sauces lift the lid.
        if (ketchup && gorchica) l = {true, true, true, 7, -6, -1};
        return l;
    }
    if (!ketchup && !gorchica) l = {true, false, false, 12, 0, 0};
    else if (ketchup && !gorchica) l = {true, true, false, 14, 4, 0};
    else if (!ketchup && gorchica) l = {true, false, true, 15, 0, 6};
    else l = {true, true, true, 16, 4, 9};
    return l;
}

void Container::PlaceBurgerParts(bool meat, bool ketchup, bool gorchica) {
    const BurgerLayout l = Layout(meat, ketchup, gorchica);
    for (GameObject* child : gameObject().children()) {
        if (l.moveTopBread && child->name == "TopBread") PlaceAt(*child, l.topBread);
        else if (l.moveKetchup && child->name == "KetchupButton") PlaceAt(*child, l.ketchup);
        else if (l.moveGorchica && child->name == "GorchicaButton") PlaceAt(*child, l.gorchica);
    }
}

bool Container::NewState(StatesContainer newState, const engine::MaterialRef& material, int state) {
    if (!ChackState(newState)) return false;
    GameObject& self = gameObject();
    switch (newState) {
        case StatesContainer::None: break;
        case StatesContainer::Meat:
            for (GameObject* child : self.children()) {
                if (child->name == "Meat") {
                    BringIntoView(*child);
                    TakeMaterial(*child, material);
                    currentColorMeat = state;
                }
            }
            PlaceBurgerParts(true, isKetchup, isGorchica);
            isMeat = true;
            break;
        case StatesContainer::Sausage:
            for (GameObject* child : self.children()) {
                if (child->name == "TopRoll") {
                    child->Translate({-6.2f, 6.0f, 0});
                } else if (child->name == "Sausage") {
                    BringIntoView(*child);
                    TakeMaterial(*child, material);
                    currentColorSausage = state;
                }
            }
            isSausage = true;
            OnAddSausage.Raise();
            break;
        case StatesContainer::Onion:
            if (GameObject* child = FirstChild(self, "Onion")) {
                BringIntoView(*child);
                TakeColour(*child, material);
                currentColorOnion = state;
            }
            isOnion = true;
            break;
        case StatesContainer::Ketchup:
        case StatesContainer::Gorchica: {
            const bool ketchup = newState == StatesContainer::Ketchup;
            const std::string_view strip = ketchup ? "Ketchup" : "Gorchica";
            const std::string_view layer = ketchup ? "KetchupButton" : "GorchicaButton";
            PlaySpeciiAudio();
            for (GameObject* child : self.children()) {
                if (child->name == strip) {
                    BringIntoView(*child);
                } else if (child->name == layer) {
                    child->localPosition.x = 0;
                    child->localPosition.y = ketchup ? -9.0f : -8.0f;
                    BringIntoView(*child);
                }
            }
            PlaceBurgerParts(isMeat, ketchup || isKetchup, !ketchup || isGorchica);
            (ketchup ? isKetchup : isGorchica) = true;
            break;
        }
        case StatesContainer::Salad:
        case StatesContainer::Sauce1:
        case StatesContainer::Sauce2: {
            const std::string_view name = newState == StatesContainer::Salad    ? "Salad"
                                          : newState == StatesContainer::Sauce1 ? "Sauce1"
                                                                                : "Sauce2";
            GameObject* child = FirstChild(self, name);
            if (child) BringIntoView(*child);
            bool& flag = newState == StatesContainer::Salad    ? isSalad
                         : newState == StatesContainer::Sauce1 ? isSauce1
                                                               : isSauce2;
            flag = child != nullptr;
            break;
        }
        case StatesContainer::Fish:
        case StatesContainer::Steak:
        case StatesContainer::Egg:
        case StatesContainer::Mushroom:
        case StatesContainer::Rice: {
            std::string_view name;
            bool* flag = nullptr;
            int* index = nullptr;
            switch (newState) {
                case StatesContainer::Fish: name = "Fish", flag = &isFish, index = &currentColorFish; break;
                case StatesContainer::Steak: name = "Steak", flag = &isSteak, index = &currentColorSteak; break;
                case StatesContainer::Egg: name = "Egg", flag = &isEgg, index = &currentColorEgg; break;
                case StatesContainer::Mushroom:
                    name = "Mushroom", flag = &isMushroom, index = &currentColorMushroom;
                    break;
                default: name = "Rice", flag = &isRice, index = &currentColorRice; break;
            }
            if (GameObject* child = FirstChild(self, name)) {
                BringIntoView(*child);
                TakeMaterial(*child, material);
                *index = state;
                *flag = true;
            }
            break;
        }
    }
    DeSelect();
    return true;
}

bool Container::ChangeState(StatesContainer newState, const engine::MaterialRef& material, int state) {
    if (!MouseEnter || !ChackState(newState)) return false;
    NewState(newState, material, state);
    return true;
}

void Container::DeSelect() {
    if (SelectedItem* s = selectedItem.get()) s->DeSelect();
}

void Container::PlaySpeciiAudio() {
    if (SpeciiClip && AudioSource) {
        AudioSource->clip = SpeciiClip;
        AudioSource->Play();
    }
}

void Container::OnStart() {
    selectedItem = gameObject().GetComponent<SelectedItem>();
    if (!AudioSource) AudioSource = AddSoundSource(gameObject());
}

void Container::OnPointerEnter() {
    const StatesContainer dragged = OnTouchEvents::CurrentComponetState;
    if (dragged == StatesContainer::None || !ChackState(dragged)) return;
    OnTouchEvents::SetBufferMouseExit(this);
    MouseEnter = true;
    if (SelectedItem* s = selectedItem.get()) s->Select();
}

void Container::OnPointerExit() {
    MouseEnter = false;
    DeSelect();
}
