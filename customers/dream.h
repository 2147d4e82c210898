// The order bubble over a waiting customer: keeps the order the customer drew
// (one food with its toppings, maybe a drink, maybe fries), shows an icon for
// each part at its anchor, accepts the served items that match, prices each
// one by how well it was made and works out the payment.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/vocabulary.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/render.h"

class Container;
class PeopleLogic;

class Dream : public engine::Behaviour {
public:
    std::string HotDogPointName = "HotDogPoint";
    engine::TemplateRef DisheFish1Pref, DisheFish2Pref;
    // Icons by topping combination, index 0 = icon 1 (see IconNumber).
    std::array<engine::TemplateRef, 12> RollDreamPrefs;    // RollDream1Pref ... RollDream12Pref
    std::array<engine::TemplateRef, 12> ButtonDreamPrefs;  // ButtonDream1Pref ... ButtonDream12Pref
    HotDogType HotDogTypeDream = HotDogType::Hot_dog;
    ::SauceMask SauceMask{};
    bool ShowFood = false;
    std::string DrinkPointName = "DrinkPoint";
    engine::TemplateRef TeaPref, CocaCollaPref, BananPref, CandyPref, CarrotsPref;
    DrinkType DrinkTypeDream = DrinkType::None;
    bool ShowDrink = false;
    std::string FrenchFriesPoint = "FrenchFriesPoint";
    engine::TemplateRef FrenchFriesPref;
    FrenchFriesType FrenchFriesTypeDream = FrenchFriesType::None;
    bool ShowFrenchFries = false;
    engine::Ref<PeopleLogic> currentPeople;
    engine::MaterialRef Free1Mat, Free2Mat, Free3Mat;
    int32_t freeCount = 0;
    engine::Event<> OnRemuveFrenchFries;
    engine::Event<DrinkType> OnRemuveDrink;
    engine::Event<HotDogType> OnRemuveHotDog;
    engine::TemplateRef DisheSteak1Pref, DisheSteak2Pref, DisheMushroom1Pref, DisheMushroom2Pref;
    int32_t orderPrice = 0;
    bool perfectOrder = true;

    // Which of the twelve hot-dog / hamburger icons shows these toppings
    // (1..12), or 0 when there is none (onion and salad together).
    static int IconNumber(const ::SauceMask& mask);
    // The price of one drink.
    static int DrinkPrice(DrinkType type);

    void AddFood(HotDogType type, ::SauceMask mask);
    void AddDrink(DrinkType type);
    void AddFrenchFries(int count);
    bool RemuveFood(HotDogType type, float state, const Container* containerState);
    bool RemuveDrink(DrinkType type);
    bool RemuveFrenchFries(FrenchFriesType type);
    void ChangePeopleState();
    int AttachCash();

private:
    static constexpr int32_t hotdogPrice = 15, hotdogPenalty = 7;
    static constexpr int32_t burgerPrice = 20, burgerPenalty = 13;
    static constexpr int32_t disheFishPrice = 22, disheFishPenalty = 10;
    static constexpr int32_t disheSteakPrice = 27, disheSteakPenalty = 13;
    static constexpr int32_t disheMushroomPrice = 25, disheMushroomPenalty = 11;
    static constexpr int32_t disheRicePrice = 15, disheRicePenalty = 7;
    static constexpr int32_t eggPrice = 8, eggPenalty = 2;
    static constexpr int32_t onionsPrice = 4, onionPenalty = 1;
    static constexpr int32_t sauce1Price = 5, sauce2Price = 4;
    static constexpr int32_t ketchupPrice = 2, saladPrice = 4;
    static constexpr int32_t friesPrice = 10, customerStatePenalty = 3;
    static constexpr int32_t lemonadePrice = 7, colaPrice = 17, bananPrice = 7, candyPrice = 24, carrotsPrice = 6;

    // A grilled ingredient's price: best at state 3, one penalty per state away.
    static int32_t GrillPrice(int state, int32_t price, int32_t penalty);
    void PriceFood(HotDogType type, const Container* c);
    // The icon under the anchor (its first child), if any.
    engine::GameObject* IconAt(const std::string& anchorName) const;
    engine::GameObject* ShowIcon(const std::string& anchorName, const engine::TemplateRef& tpl, engine::Vec3 offset);
};
