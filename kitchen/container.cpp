/*
 * Adds ingredients to a food item by bringing its ready-made child parts into view and recording
 * them in flags. The Ingredients table drives this: ChackState reads a row's flag, and NewState
 * uses the row to find the child, choose how to show it and store its grill state. OnPointerEnter
 * sets MouseEnter, which ChangeState requires before it hands a drop to NewState; calling NewState
 * directly skips that hover test. Burger heights come from Layout and are applied to the children
 * by PlaceBurgerParts.
 */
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
    // A part at z 5 comes to -0.5. Running this twice on one part would send it back behind the
    // item, to 0.05, so it relies on each kind being added once.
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

std::span<const Container::Ingredient> Container::Ingredients() {
    using S = StatesContainer;
    using Show = Ingredient::Show;
    // NewState writes through the index pointer for Patty, Sausage, Tint and Plated without
    // testing it, so a row with one of those must name an index. Only Part and Sauce rows may
    // leave it null, and a Sauce row also needs its layer name and height.
    static constexpr Ingredient kIngredients[] = {
        {S::Meat, &Container::isMeat, &Container::currentColorMeat, "Meat", Show::Patty},
        {S::Sausage, &Container::isSausage, &Container::currentColorSausage, "Sausage", Show::Sausage},
        {S::Onion, &Container::isOnion, &Container::currentColorOnion, "Onion", Show::Tint},
        {S::Fish, &Container::isFish, &Container::currentColorFish, "Fish", Show::Plated},
        {S::Mushroom, &Container::isMushroom, &Container::currentColorMushroom, "Mushroom", Show::Plated},
        {S::Rice, &Container::isRice, &Container::currentColorRice, "Rice", Show::Plated},
        {S::Steak, &Container::isSteak, &Container::currentColorSteak, "Steak", Show::Plated},
        {S::Egg, &Container::isEgg, &Container::currentColorEgg, "Egg", Show::Plated},
        {S::Salad, &Container::isSalad, nullptr, "Salad", Show::Part},
        {S::Ketchup, &Container::isKetchup, nullptr, "Ketchup", Show::Sauce, "KetchupButton", -9},
        {S::Gorchica, &Container::isGorchica, nullptr, "Gorchica", Show::Sauce, "GorchicaButton", -8},
        {S::Sauce1, &Container::isSauce1, nullptr, "Sauce1", Show::Part},
        {S::Sauce2, &Container::isSauce2, nullptr, "Sauce2", Show::Part},
    };
    return kIngredients;
}

const Container::Ingredient* Container::IngredientOf(StatesContainer kind) {
    for (const Ingredient& i : Ingredients())
        if (i.kind == kind) return &i;
    return nullptr;
}

bool Container::ChackState(StatesContainer newState) const {
    const Ingredient* i = IngredientOf(newState);
    return !i || !(this->*i->flag);
}

// The heights are absolute, not steps from the last layout. With a patty the top bread sits at 12,
// at 14 with ketchup, 15 with gorchica and 16 with both.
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

// The contents come in as arguments because NewState calls this before it sets the flag of the
// ingredient being added. Children the item lacks are simply not moved.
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
    const Ingredient* in = IngredientOf(newState);
    // A kind without a row passes ChackState and ends here: the highlight goes off and the call
    // succeeds with nothing recorded.
    if (!in) {
        DeSelect();
        return true;
    }
    GameObject& self = gameObject();
    bool& flag = this->*in->flag;
    using Show = Ingredient::Show;
    switch (in->show) {
        case Show::Patty:
        case Show::Sausage:
            for (GameObject* child : self.children()) {
                if (in->show == Show::Sausage && child->name == "TopRoll") {
                    // This shift is relative, so a second run would open the roll further; the
                    // flag test at the top prevents that.
                    child->Translate({-6.2f, 6.0f, 0});
                } else if (child->name == in->part) {
                    BringIntoView(*child);
                    TakeMaterial(*child, material);
                    this->*in->index = state;
                }
            }
            if (in->show == Show::Patty) PlaceBurgerParts(true, isKetchup, isGorchica);
            // Patty, Sausage and Tint are recorded even when no child has the part's name; the
            // grill state index then keeps its old value.
            flag = true;
            // Raised after the flag is set, so listeners already find the sausage in the item.
            if (in->show == Show::Sausage) OnAddSausage.Raise();
            break;
        case Show::Tint:
            if (GameObject* child = FirstChild(self, in->part)) {
                BringIntoView(*child);
                TakeColour(*child, material);
                this->*in->index = state;
            }
            flag = true;
            break;
        case Show::Sauce: {
            PlaySpeciiAudio();
            for (GameObject* child : self.children()) {
                if (child->name == in->part) {
                    BringIntoView(*child);
                } else if (child->name == in->layer) {
                    child->localPosition.x = 0;
                    // This is the height for a sauce with neither patty nor second sauce.
                    // PlaceBurgerParts runs afterwards and overrides it otherwise: ketchup goes to
                    // -9 here, then to 4 if there is a patty.
                    child->localPosition.y = in->layerY;
                    BringIntoView(*child);
                }
            }
            const bool ketchup = newState == StatesContainer::Ketchup;
            // The sauce being added counts as present although its flag is still false. Adding
            // ketchup passes true for ketchup and the stored flag for gorchica, and the other way
            // round.
            PlaceBurgerParts(isMeat, ketchup || isKetchup, !ketchup || isGorchica);
            flag = true;
            break;
        }
        case Show::Part: {
            GameObject* child = FirstChild(self, in->part);
            if (child) BringIntoView(*child);
            flag = child != nullptr;
            break;
        }
        case Show::Plated:
            // Without the child nothing is recorded, so ChackState goes on accepting this kind.
            if (GameObject* child = FirstChild(self, in->part)) {
                BringIntoView(*child);
                TakeMaterial(*child, material);
                this->*in->index = state;
                flag = true;
            }
            break;
    }
    DeSelect();
    return true;
}

bool Container::ChangeState(StatesContainer newState, const engine::MaterialRef& material, int state) {
    // NewState's result is ignored below, so its refusal case has to be ruled out here for true to
    // mean that the drop was accepted.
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
    // With nothing dragged, or a kind the item already holds, neither the highlight nor MouseEnter
    // is switched on.
    if (dragged == StatesContainer::None || !ChackState(dragged)) return;
    OnTouchEvents::SetBufferMouseExit(this);
    MouseEnter = true;
    if (SelectedItem* s = selectedItem.get()) s->Select();
}

void Container::OnPointerExit() {
    MouseEnter = false;
    DeSelect();
}
