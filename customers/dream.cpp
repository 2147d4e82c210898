/*
 * Holds one customer's order, takes served items off it and turns the result into a payment. The
 * Add methods record each part, hang an icon under its anchor and set its Show flag. A Remuve call
 * is accepted only if the kind matches and that flag is set; it adds to orderPrice, updates icon
 * and flag, then lets ChangePeopleState move the customer on before it raises its event. PriceFood
 * clears perfectOrder on a mistake, and nothing here sets it again. AttachCash comes last and
 * should run once per order, since it writes the final sum back into orderPrice.
 */
#include "customers/dream.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "customers/loot.h"
#include "customers/people_logic.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kitchen/container.h"

namespace {

// Icon depths in front of the bubble.
constexpr float kFoodIconZ = -0.5f;
// Hamburger icons are shifted along x and keep the anchor's own depth, unlike the other icons.
constexpr float kBurgerIconDX = 1.1f;
constexpr float kSideIconZ = -0.7f;
// Where a thrown like starts, in front of everything on the counter.
constexpr float kLootZ = -19.5f;

}  // namespace

// Egg and the two sauces play no part in the choice; only onion, salad, ketchup and mustard do.
int Dream::IconNumber(const ::SauceMask& m) {
    const bool onion = m.pctOnion != 0, salad = m.pctSalad != 0;
    if (onion && salad) return 0;
    // Rows: none, ketchup, mustard, both; columns: plain, onion, salad.
    static constexpr int table[4][3] = {{1, 3, 9}, {2, 4, 10}, {5, 7, 11}, {6, 8, 12}};
    // Ketchup counts 1 and mustard 2, so the sum is the row. Ketchup, mustard and salad give row
    // 3, column 2, which is icon 12.
    const int row = (m.pctKetchup != 0 ? 1 : 0) + (m.pctGorchica != 0 ? 2 : 0);
    return table[row][onion ? 1 : (salad ? 2 : 0)];
}

int Dream::DrinkPrice(DrinkType type) {
    switch (type) {
        case DrinkType::Tea: return lemonadePrice;
        case DrinkType::CocaColla: return colaPrice;
        case DrinkType::Banan: return bananPrice;
        case DrinkType::Candy: return candyPrice;
        case DrinkType::Carrots: return carrotsPrice;
        case DrinkType::None: break;
    }
    return 0;
}

// Children already being destroyed are passed over, so an icon that was just removed is not picked
// up again.
engine::GameObject* Dream::IconAt(const std::string& anchorName) const {
    engine::GameObject* anchor = gameObject().FindChild(anchorName);
    if (!anchor) return nullptr;
    for (engine::GameObject* child : anchor->children())
        if (!child->isDestroying()) return child;
    return nullptr;
}

// The icon becomes a child of the anchor, which is how IconAt finds it later. Returns null when
// the anchor or the template is missing.
engine::GameObject* Dream::ShowIcon(const std::string& anchorName, const engine::TemplateRef& tpl, engine::Vec3 offset) {
    engine::GameObject* anchor = gameObject().FindChild(anchorName);
    if (!anchor || !tpl) return nullptr;
    const engine::Vec3 p = anchor->position();
    return world().Instantiate(tpl, {p.x + offset.x, p.y + offset.y, p.z + offset.z}, anchor->rotation(), anchor);
}

// The order is recorded first, but without the anchor ShowFood is not set, and RemuveFood then
// refuses the food. When the anchor exists, ShowFood is set even if no icon fits the toppings.
void Dream::AddFood(HotDogType type, ::SauceMask mask) {
    HotDogTypeDream = type;
    SauceMask = mask;
    if (!gameObject().FindChild(HotDogPointName)) return;
    const int icon = IconNumber(mask);
    switch (type) {
        case HotDogType::Hot_dog:
            if (icon == 0) {
                engine::Log::Info("mask.pctOnion=" + std::to_string(mask.pctOnion) +
                                  " mask.pctSalad =" + std::to_string(mask.pctSalad) +
                                  " mask.pctEgg =" + std::to_string(mask.pctEgg) +
                                  ",mask.pctSauce1 = " + std::to_string(mask.pctSauce1) +
                                  " mask.pctSauce2 = " + std::to_string(mask.pctSauce2));
            } else {
                // Icon numbers run 1..12 while the array runs 0..11, hence the minus one.
                ShowIcon(HotDogPointName, RollDreamPrefs[icon - 1], {0, 0, kFoodIconZ});
            }
            break;
        case HotDogType::Hamburger:
            if (icon != 0) ShowIcon(HotDogPointName, ButtonDreamPrefs[icon - 1], {kBurgerIconDX, 0, 0});
            break;
        default: {
            const bool extras = mask.pctSauce1 || mask.pctSauce2 || mask.pctEgg;
            // The dish pictures cover only plain and with salad. Any other topping leaves the
            // bubble without a food icon, and the break still reaches ShowFood = true below.
            if (mask.pctOnion || extras) break;
            const bool salad = mask.pctSalad != 0;
            const engine::TemplateRef* tpl = nullptr;
            if (type == HotDogType::DisheSteak) tpl = salad ? &DisheSteak2Pref : &DisheSteak1Pref;
            else if (type == HotDogType::DisheMushroom) tpl = salad ? &DisheMushroom2Pref : &DisheMushroom1Pref;
            else tpl = salad ? &DisheFish2Pref : &DisheFish1Pref;  // fish and rice
            ShowIcon(HotDogPointName, *tpl, {0, 0, kFoodIconZ});
            break;
        }
    }
    ShowFood = true;
}

void Dream::AddDrink(DrinkType type) {
    DrinkTypeDream = type;
    // DrinkType::None is stored but leaves ShowDrink as it was, so the part does not count as
    // ordered.
    if (type == DrinkType::None || !gameObject().FindChild(DrinkPointName)) return;
    const engine::TemplateRef* tpl = nullptr;
    switch (type) {
        case DrinkType::Tea: tpl = &TeaPref; break;
        case DrinkType::CocaColla: tpl = &CocaCollaPref; break;
        case DrinkType::Banan: tpl = &BananPref; break;
        case DrinkType::Candy: tpl = &CandyPref; break;
        case DrinkType::Carrots: tpl = &CarrotsPref; break;
        case DrinkType::None: break;
    }
    if (tpl) ShowIcon(DrinkPointName, *tpl, {0, 0, kSideIconZ});
    ShowDrink = true;
}

namespace {
void SetIconMaterial(engine::GameObject* icon, const engine::MaterialRef& m) {
    if (!icon || !m) return;
    if (auto* r = icon->GetComponentInChildren<engine::MeshRenderer>()) r->SetSharedMaterial(m);
}
}  // namespace

// Call this only when fries are wanted: with the anchor present, even a count of 0 sets
// ShowFrenchFries. Counts outside 1..3 get no icon.
void Dream::AddFrenchFries(int count) {
    freeCount = count;
    if (!gameObject().FindChild(FrenchFriesPoint)) return;
    if (count >= 1 && count <= 3) {
        engine::GameObject* icon = ShowIcon(FrenchFriesPoint, FrenchFriesPref, {0, 0, kSideIconZ});
        const engine::MaterialRef* mats[] = {&Free1Mat, &Free2Mat, &Free3Mat};
        SetIconMaterial(icon, *mats[count - 1]);
    }
    // The type stays at one portion whatever the count, because fries are handed over one portion
    // at a time and RemuveFrenchFries compares against this value. The number still owed is in
    // freeCount.
    FrenchFriesTypeDream = FrenchFriesType::FrenchFries1;
    ShowFrenchFries = true;
}

// State -1 means the ingredient is absent and costs four penalties. A burger earns 20 at state 3,
// 7 at state 2 or 4, and -6 at state 1. The result may be negative and then lowers the whole
// order; AttachCash deals with a negative total.
int32_t Dream::GrillPrice(int state, int32_t price, int32_t penalty) {
    if (state == -1) return price - 4 * penalty;
    return price - penalty * std::abs(state - 3);
}

// Adds the food's worth to orderPrice and clears perfectOrder for any fault. Only ordered toppings
// are looked at. Example: a hot dog ordered with ketchup, sausage at state 2 and ketchup present,
// adds 2 + (15 - 7) = 10 and is no longer perfect.
void Dream::PriceFood(HotDogType type, const Container* c) {
    // A food item without its parts list is priced as if it held nothing.
    static const Container kEmpty;
    if (!c) c = &kEmpty;
    const ::SauceMask& m = SauceMask;
    auto topping = [&](bool wanted, bool present, int32_t price) {
        if (!wanted) return;
        if (present) orderPrice += price;
        else perfectOrder = false;
    };
    // A missing grilled topping adds nothing, whereas a missing main ingredient is charged through
    // GrillPrice. An egg at state 2 adds 8 - 2 = 6 and still spoils the perfect order.
    auto grilledTopping = [&](bool wanted, int state, int32_t price, int32_t penalty) {
        if (!wanted) return;
        if (state != -1) {
            orderPrice += GrillPrice(state, price, penalty);
            if (state != 3) perfectOrder = false;
        } else {
            perfectOrder = false;
        }
    };
    topping(m.pctSalad != 0, c->GatStateSalad(), saladPrice);
    grilledTopping(m.pctOnion != 0, c->GatStateOnion(), onionsPrice, onionPenalty);
    int main = -1;
    if (type == HotDogType::Hot_dog || type == HotDogType::Hamburger) {
        topping(m.pctKetchup != 0, c->GatStateKetchup() != -1, ketchupPrice);
        topping(m.pctGorchica != 0, c->GatStateGorchica() != -1, ketchupPrice);
        if (type == HotDogType::Hamburger) {
            main = c->GatStateMeat();
            orderPrice += GrillPrice(main, burgerPrice, burgerPenalty);
        } else {
            main = c->GatStateSausage();
            orderPrice += GrillPrice(main, hotdogPrice, hotdogPenalty);
        }
    } else {
        topping(m.pctSauce1 != 0, c->GatStateSauce1() != -1, sauce1Price);
        topping(m.pctSauce2 != 0, c->GatStateSauce2() != -1, sauce2Price);
        grilledTopping(m.pctEgg != 0, c->GatStateEgg(), eggPrice, eggPenalty);
        switch (type) {
            case HotDogType::DisheSteak:
                main = c->GatStateSteak();
                orderPrice += GrillPrice(main, disheSteakPrice, disheSteakPenalty);
                break;
            case HotDogType::DisheMushroom:
                main = c->GatStateMushroom();
                orderPrice += GrillPrice(main, disheMushroomPrice, disheMushroomPenalty);
                break;
            case HotDogType::DisheRice:
                main = c->GatStateRice();
                orderPrice += GrillPrice(main, disheRicePrice, disheRicePenalty);
                break;
            default:
                main = c->GatStateFish();
                orderPrice += GrillPrice(main, disheFishPrice, disheFishPenalty);
                break;
        }
    }
    if (main != 3) perfectOrder = false;
}

// The state is only a gate here; how well the food was made is read from the container. The flag
// must be cleared before ChangePeopleState, which reads it to see whether anything is still owed.
bool Dream::RemuveFood(HotDogType type, float state, const Container* containerState) {
    if (!(state > 0) || type != HotDogTypeDream || !ShowFood) return false;
    PriceFood(type, containerState);
    if (engine::GameObject* icon = IconAt(HotDogPointName)) world().Destroy(icon);
    ShowFood = false;
    ChangePeopleState();
    OnRemuveHotDog.Raise(type);
    return true;
}

bool Dream::RemuveDrink(DrinkType type) {
    if (type != DrinkTypeDream || !ShowDrink) return false;
    orderPrice += DrinkPrice(type);
    if (engine::GameObject* icon = IconAt(DrinkPointName)) world().Destroy(icon);
    ShowDrink = false;
    ChangePeopleState();
    OnRemuveDrink.Raise(type);
    return true;
}

// Each portion pays 10. With three ordered, the first two calls switch the icon to two and then
// one portion and keep the flag set, so the customer goes on waiting; the third removes the icon.
bool Dream::RemuveFrenchFries(FrenchFriesType type) {
    if (type != FrenchFriesTypeDream || !ShowFrenchFries) return false;
    orderPrice += friesPrice;
    engine::GameObject* icon = IconAt(FrenchFriesPoint);
    if (freeCount <= 1) {
        // One portion left (or a count the icon could not show): the fries are done.
        freeCount = 0;
        ShowFrenchFries = false;
        if (icon) world().Destroy(icon);
    } else {
        freeCount -= 1;
        SetIconMaterial(icon, freeCount == 2 ? Free2Mat : Free1Mat);
    }
    ChangePeopleState();
    OnRemuveFrenchFries.Raise();
    return true;
}

// The customer moves to MoneyBack only when all three Show flags are down. Without a customer
// nothing happens, though the price already added stays.
void Dream::ChangePeopleState() {
    PeopleLogic* people = currentPeople.get();
    if (!people) return;
    if (ShowFrenchFries || ShowDrink || ShowFood) people->BackStateAndFace();
    else people->currentState = StatePeople::MoneyBack;
    people->DeSelect();
}

// The tip comes before the impatience deduction, so waiting does not shrink it. Example: price 17,
// tip 0.2 and satisfactionState 1 give 20.4, floored to 20, then 20 - 3 = 17. A total below zero
// is paid as 1.
int Dream::AttachCash() {
    PeopleLogic* people = currentPeople.get();
    int32_t price = orderPrice;
    if (perfectOrder) {
        // Each step rounded to single precision, as the tip has always been paid.
        const float factor = 1.0f + (people ? people->tipAmount : 0.0f);
        const float tipped = static_cast<float>(price) * factor;
        price = static_cast<int32_t>(std::floor(tipped));
        orderPrice = price;
    }
    price -= (people ? people->satisfactionState : 0) * customerStatePenalty;
    orderPrice = price >= 0 ? price : 1;
    if (perfectOrder) {
        if (auto* loot = world().FindObjectOfType<LootController>()) {
            engine::Vec3 at = gameObject().position();
            // The like starts at the customer's stop point when there is one, otherwise at the
            // bubble.
            if (people && people->targetting) at = people->targetting->position();
            loot->ShowLikeLoot({at.x, at.y, kLootZ});
        }
    }
    return orderPrice;
}
