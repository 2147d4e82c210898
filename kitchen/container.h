// A food item being assembled on the counter: a hot-dog roll, a burger bun or
// a plate. Its template already holds every part the item can show as named
// children kept out of sight; adding an ingredient records it with its grill
// state and brings the matching child into view. Each kind is added once and
// nothing is ever taken out; the item is destroyed whole when it is served or
// thrown away.
#pragma once
#include <span>

#include "core/vocabulary.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/render.h"
#include "kitchen/on_pause.h"

class SelectedItem;

class Container : public engine::Behaviour, public IBaseMouseExit {
public:
    // What the item holds. Grill state indexes carry the value the drop passed
    // in (the ingredient's cooking state + 1, or 1 for one that does not grill).
    bool isMeat = false;
    bool isSausage = false;
    bool isOnion = false;
    bool isFish = false;
    bool isMushroom = false;
    bool isRice = false;
    bool isSteak = false;
    bool isEgg = false;
    bool isSalad = false;
    bool isKetchup = false;
    bool isGorchica = false;
    bool isSauce1 = false;
    bool isSauce2 = false;

    int currentColorMeat = 0;
    int currentColorSausage = 0;
    int currentColorOnion = 0;
    int currentColorFish = 0;
    int currentColorMushroom = 0;
    int currentColorRice = 0;
    int currentColorSteak = 0;
    int currentColorEgg = 0;

    // The pointer is over this item while it accepts the dragged ingredient.
    bool MouseEnter = false;
    // The highlight on the same object (looked up at start; none when absent).
    engine::Ref<SelectedItem> selectedItem;
    // Played when ketchup or mustard is added (from the scene data).
    engine::ClipRef SpeciiClip;
    // Created at start: no looping, not playing on start. Do not store past the object.
    engine::AudioSource* AudioSource = nullptr;
    // Raised once when a sausage has been added.
    engine::Event<> OnAddSausage;

    // One row per ingredient the item can hold: its presence flag, its grill
    // state index (none for one that does not grill), the part that shows it
    // and how adding it shows it. The check, the adding and the tests read it.
    struct Ingredient {
        enum class Show {
            Patty,    // every part of that name: in view, grilled look; the burger restacks
            Sausage,  // the top roll opens; every part of that name: in view, grilled look
            Tint,     // the first part: in view, only the colour of the dropped look
            Sauce,    // sound; strip in view, layer placed and in view; the burger restacks
            Part,     // the first part in view; recorded only if there is one
            Plated,   // the first part in view with the grilled look; recorded only if there is one
        };
        StatesContainer kind;
        bool Container::*flag;
        int Container::*index;  // none: not grilled
        const char* part;
        Show show;
        const char* layer = nullptr;  // Sauce: the burger layer and its local y
        float layerY = 0;
    };
    static std::span<const Ingredient> Ingredients();
    // The row of `kind`; none for StatesContainer::None.
    static const Ingredient* IngredientOf(StatesContainer kind);

    // True when `newState` is not in the item yet (always true for None).
    bool ChackState(StatesContainer newState) const;
    // Adds the ingredient and shows it; false (nothing changed) when it is
    // already there. True also when the item has no child for it.
    bool NewState(StatesContainer newState, const engine::MaterialRef& material, int state);
    // The drop entry: only while the pointer has entered this item.
    bool ChangeState(StatesContainer newState, const engine::MaterialRef& material, int state);

    // Read by the order bubble, the serve logic and the trash can.
    int GatStateMeat() const { return isMeat ? currentColorMeat : -1; }
    int GatStateSausage() const { return isSausage ? currentColorSausage : -1; }
    int GatStateOnion() const { return isOnion ? currentColorOnion : -1; }
    int GatStateFish() const { return isFish ? currentColorFish : -1; }
    int GatStateMushroom() const { return isMushroom ? currentColorMushroom : -1; }
    int GatStateRice() const { return isRice ? currentColorRice : -1; }
    int GatStateSteak() const { return isSteak ? currentColorSteak : -1; }
    int GatStateEgg() const { return isEgg ? currentColorEgg : -1; }
    bool GatStateSalad() const { return isSalad; }
    int GatStateKetchup() const { return isKetchup ? 1 : -1; }
    int GatStateGorchica() const { return isGorchica ? 1 : -1; }
    int GatStateSauce1() const { return isSauce1 ? 1 : -1; }
    int GatStateSauce2() const { return isSauce2 ? 1 : -1; }

    void DeSelect();
    void PlaySpeciiAudio();

    void OnStart() override;
    // Hover: accepts when the dragged ingredient is missing here.
    void OnPointerEnter() override;
    // Leave (routing or registry): idempotent.
    void OnPointerExit() override;

    // Burger stacking heights (local y) of the top bun and the two sauce
    // layers for one combination of patty, ketchup and mustard; the move flags
    // say which of the three the rule places.
    struct BurgerLayout {
        bool moveTopBread = false;
        bool moveKetchup = false;
        bool moveGorchica = false;
        float topBread = 0;
        float ketchup = 0;
        float gorchica = 0;
    };
    static BurgerLayout Layout(bool meat, bool ketchup, bool gorchica);

private:
    void PlaceBurgerParts(bool meat, bool ketchup, bool gorchica);
};
