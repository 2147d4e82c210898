// Drops an ingredient or a sauce onto a food item. On release the food items
// that may take it (by tag, in priority order) are offered the ingredient and
// the one the finger has entered takes it; a quick double tap sends the
// ingredient into the first food item lacking it, finger or not. Sits on every
// ingredient and on the sauce bottles.
#pragma once
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "engine/object.h"
#include "kitchen/on_pause.h"

class FindContainer : public OnPause, public IBaseMouseUp {
public:
    std::vector<std::string> FindTagName;  // empty at start means {"Button"}
    StatesContainer NewState = StatesContainer::Meat;
    float TimeOuteDblClick = 0.3f;
    float ClickFirstTime = 0;
    int MouseDown = 0;

    void OnStart() override;
    void OnPointerDown() override;
    // The drop. Runs at most once per press, so a throw-away handler on the same
    // object can have it run first (see RunReleaseFirst).
    void OnPointerUp() override;
    // The double-tap window counts on while the game is paused.
    void OnUpdate() override;

    void DblClick();

    // Runs this release's drop now unless it already ran. The throw-away
    // handler calls it, so the drop always sees the trash can still entered,
    // whatever order the two behaviours were added in.
    void RunReleaseFirst();

private:
    bool IsSauce() const { return NewState == StatesContainer::Ketchup || NewState == StatesContainer::Gorchica; }
    // Offers the ingredient to the tagged food items in order; `onlyEntered`
    // uses the drop entry (the item under the finger), otherwise any item
    // lacking it takes it. Frees the slot and removes this object when taken.
    bool Offer(bool onlyEntered);
    int CookingState() const;
    void ConsumeFromSlot();

    unsigned presses_ = 0;
    unsigned releasedPress_ = 0;
};
