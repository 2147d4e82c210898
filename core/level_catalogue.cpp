/*
 * Looks up a level number or customer kind in fixed tables and builds a new record from the row
 * found. A level draws on two separate tables, one for its parameters and one for its menu, and a
 * row's position is its level number minus one, so inserting or moving a row renumbers those after
 * it. Each lookup checks the range before indexing and has its own answer for values outside it.
 * The tables do not change once built, so the lookups can be called in any order.
 */
#include "core/level_catalogue.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/log.h"

namespace {

// One row of the level parameters. Times are in catalogue ticks.
struct LevelRow {
    int salesGoal;
    int appearTicks;
    int waitingTicks;
    int servingTicks;
    bool cheat;
    // Given to the record beside the material it selects, so the location is still known when the
    // material pointer is null.
    uint8_t locationId;  // 1 Desert, 2 Winter, 3 Swamp, 4 Mars, 5 HellHell
    // A list of varying length, from one kind to nineteen; it is why this table is built at run
    // time while the menu table is constexpr.
    std::vector<LevelCustomerType> kinds;
};

constexpr uint8_t kDesert = 1;
constexpr uint8_t kWinter = 2;
constexpr uint8_t kSwamp = 3;
constexpr uint8_t kMars = 4;
constexpr uint8_t kHellHell = 5;

// Both the size of the table and the upper limit of the lookup. If it exceeds the number of rows
// written, the missing ones are silently zero-filled: goal 0, no location, no customers. Too many
// rows fail to compile.
constexpr int kLevelCount = 51;

// Built once on first use; every request copies its row, so callers always get
// a list of their own.
const std::array<LevelRow, kLevelCount>& LevelRows() {
    using enum LevelCustomerType;
    // Up to level 40 the rows come in pairs that differ only in the goal: levels 1 and 2 share
    // everything but 150 and 175. The first four locations have ten levels each and HellHell has
    // eleven. From level 46 to 50 the customer list shrinks from five kinds to one.
    static const std::array<LevelRow, kLevelCount> rows{{
        // goal, appear, waiting, serving, cheat, location, customer kinds
        {150, 100, 900, 1000, false, kDesert, {oldwoman, hiphop_man, generic_woman, generic_man, bum}},
        {175, 100, 900, 1000, false, kDesert, {oldwoman, hiphop_man, generic_woman, generic_man, bum}},
        {200, 95, 880, 1000, false, kDesert, {oldwoman, oldman, worker, mafia_man, policeman}},
        {225, 95, 880, 1000, false, kDesert, {oldwoman, oldman, worker, mafia_man, policeman}},
        {250, 90, 870, 1000, true, kDesert, {hiphop_man, generic_woman, generic_man, driver, bum}},
        {290, 90, 870, 1000, true, kDesert, {hiphop_man, generic_woman, generic_man, driver, bum}},
        {300, 90, 860, 1000, false, kDesert, {oldman, generic_woman, boy, mafia_man, policeman}},
        {310, 90, 860, 1000, false, kDesert, {oldman, generic_woman, boy, mafia_man, policeman}},
        {320, 90, 850, 1000, true, kDesert, {oldwoman, hiphop_man, worker, generic_woman, mafia_man}},
        {330, 90, 850, 1000, true, kDesert, {oldwoman, hiphop_man, worker, generic_woman, mafia_man}},
        {350, 89, 847, 1000, false, kWinter, {oldman, generic_woman, boy, tourist, mascot}},
        {370, 89, 847, 1000, false, kWinter, {oldman, generic_woman, boy, tourist, mascot}},
        {380, 88, 847, 1000, false, kWinter, {hiphop_man, generic_man, tourist_girl, policeman, sportsman}},
        {390, 88, 847, 1000, false, kWinter, {hiphop_man, generic_man, tourist_girl, policeman, sportsman}},
        {410, 87, 847, 1000, true, kWinter, {oldman, worker, generic_woman, girl, sportswoman}},
        {420, 87, 847, 1000, true, kWinter, {oldman, worker, generic_woman, girl, sportswoman}},
        {425, 86, 845, 1000, false, kWinter, {oldwoman, generic_man, boy, tourist_girl, mascot}},
        {430, 86, 845, 1000, false, kWinter, {oldwoman, generic_man, boy, tourist_girl, mascot}},
        {435, 86, 843, 1000, true, kWinter, {hiphop_man, worker, generic_man, boy, girl}},
        {440, 86, 843, 1000, true, kWinter, {hiphop_man, worker, generic_man, boy, girl}},
        {445, 85, 843, 1000, false, kSwamp, {oldman, tourist, tourist_girl, sportsman, sportswoman}},
        {450, 85, 843, 1000, false, kSwamp, {oldman, tourist, tourist_girl, sportsman, sportswoman}},
        {460, 85, 840, 1000, true, kSwamp, {oldwoman, generic_woman, boy, girl, policeman}},
        {475, 85, 840, 1000, true, kSwamp, {oldwoman, generic_woman, boy, girl, policeman}},
        {490, 83, 837, 1000, false, kSwamp, {hiphop_man, tourist, tourist_girl, bum, sportswoman}},
        {505, 83, 837, 1000, false, kSwamp, {hiphop_man, tourist, tourist_girl, bum, sportswoman}},
        // Level 27 is deliberately easier than its neighbours.
        {380, 83, 837, 1000, true, kSwamp, {oldwoman, oldman, boy, girl, sportsman}},
        {520, 83, 837, 1000, true, kSwamp, {oldwoman, oldman, boy, girl, sportsman}},
        {530, 82, 835, 1000, true, kSwamp, {oldman, generic_woman, girl, tourist, sportswoman}},
        {540, 82, 835, 1000, true, kSwamp, {oldman, generic_woman, girl, tourist, sportswoman}},
        {550, 80, 835, 1000, true, kMars, {generic_man, tourist, tourist_girl, driver, bum}},
        {560, 80, 835, 1000, true, kMars, {generic_man, tourist, tourist_girl, driver, bum}},
        {570, 80, 833, 1000, true, kMars, {worker, generic_woman, business_woman, girl, tourist}},
        {575, 80, 833, 1000, true, kMars, {worker, generic_woman, business_woman, girl, tourist}},
        {580, 80, 830, 1000, false, kMars, {oldwoman, hiphop_man, business_man, tourist_girl, policeman}},
        {585, 80, 830, 1000, false, kMars, {oldwoman, hiphop_man, business_man, tourist_girl, policeman}},
        {590, 75, 830, 1000, true, kMars, {generic_woman, boy, girl, tourist, policeman}},
        {595, 75, 830, 1000, true, kMars, {generic_woman, boy, girl, tourist, policeman}},
        {600, 75, 830, 1000, true, kMars, {oldman, generic_woman, generic_man, business_woman, tourist_girl}},
        {605, 75, 830, 1000, true, kMars, {oldman, generic_woman, generic_man, business_woman, tourist_girl}},
        {610, 74, 830, 1000, true, kHellHell, {worker, generic_man, business_man, business_woman, policeman}},
        {615, 73, 829, 1000, true, kHellHell, {oldman, generic_woman, business_woman, mafia_man, driver}},
        {620, 73, 829, 1000, true, kHellHell, {oldman, worker, generic_woman, business_man, bum}},
        {625, 73, 828, 1000, true, kHellHell, {worker, business_man, business_woman, tourist, policeman}},
        {630, 72, 827, 1000, true, kHellHell, {oldman, generic_woman, generic_man, business_man, driver}},
        {635, 70, 820, 1000, true, kHellHell, {generic_woman, boy, tourist, alien, mascot}},
        {640, 60, 800, 1000, true, kHellHell, {generic_woman, boy, alien, mascot}},
        {645, 50, 750, 1000, true, kHellHell, {generic_woman, alien, mascot}},
        {650, 50, 700, 1000, true, kHellHell, {alien, mascot}},
        {670, 40, 700, 1000, true, kHellHell, {alien}},
        // The final level: everyone but the aliens comes.
        {1310, 30, 750, 1000, true, kHellHell,
         {oldwoman, oldman, hiphop_man, worker, generic_woman, generic_man, business_man,
          business_woman, boy, girl, tourist, tourist_girl, mafia_man, driver, policeman, bum,
          sportsman, sportswoman, mascot}},
    }};
    return rows;
}

// Gives the pointer as the caller supplied it, so the result is null for an unset material as well
// as for an id outside 1..5.
const engine::Material* MaterialOf(uint8_t locationId, const LocationMaterials& mats) {
    switch (locationId) {
        case kDesert: return mats.Desert;
        case kWinter: return mats.Winter;
        case kSwamp: return mats.Swamp;
        case kMars: return mats.Mars;
        case kHellHell: return mats.HellHell;
        default: return nullptr;
    }
}

// One row of the level menus. Sauce1, Sauce2 and Egg are never offered.
struct MenuRow {
    int fries;
    DrinksMask drinks;
    // The four percentages are independent of one another and need not add up to 100: level 50 has
    // 75, 57, 58 and 75. A zero lets the scene set-up remove that ingredient's equipment.
    uint8_t ketchup;
    uint8_t mustard;
    uint8_t onion;
    uint8_t salad;
    FoodMask foods;
    // Set on the last level of the first four locations, 10, 20, 30 and 40, and on the general
    // menu.
    bool mapAfterWin;
};

// Flags not named in these initialisers are false, so each constant lists exactly what is offered.
constexpr DrinksMask kNoDrinks{};
constexpr DrinksMask kBanan{.isBanan = true};
// isTea is also the flag that keeps the object tagged Coffees in the scene.
constexpr DrinksMask kTea{.isTea = true};
constexpr DrinksMask kCarrots{.isCarrots = true};
constexpr DrinksMask kTeaCandy{.isTea = true, .isCandy = true};
constexpr DrinksMask kTeaCola{.isTea = true, .isCocaColla = true};

// Every set includes the hot dog, so the sausages and rolls are never removed from the scene for a
// catalogue menu.
constexpr FoodMask kHotDog{.isHotDog = true};
constexpr FoodMask kHotDogBurger{.isHotDog = true, .isHamburger = true};
constexpr FoodMask kHotDogFish{.isHotDog = true, .isDisheFish = true};
constexpr FoodMask kHotDogMushroom{.isHotDog = true, .isDisheMushroom = true};
constexpr FoodMask kHotDogSteak{.isHotDog = true, .isDisheSteak = true};

// One less than kLevelCount, because level 51 takes the general menu. As with the levels, missing
// rows would be zero-filled: an empty menu, with no compile error.
constexpr int kMenuCount = 50;

// Reading a row: level 30 has fries 1, carrots, ketchup at 75, mustard at 25, no onion, salad at
// 68, hot dogs and the mushroom dish, and then the map. It is the first with mustard; onion starts
// at level 41.
constexpr std::array<MenuRow, kMenuCount> kMenuRows{{
    // fries, drinks, ketchup %, mustard %, onion %, salad %, foods, map after win
    {0, kNoDrinks, 0, 0, 0, 0, kHotDog, false},
    {0, kNoDrinks, 25, 0, 0, 0, kHotDog, false},
    {0, kBanan, 25, 0, 0, 0, kHotDog, false},
    {0, kBanan, 25, 0, 0, 0, kHotDog, false},
    {0, kBanan, 25, 0, 0, 0, kHotDog, false},
    {0, kBanan, 25, 0, 0, 0, kHotDog, false},
    {0, kBanan, 25, 0, 0, 0, kHotDogBurger, false},
    {0, kBanan, 25, 0, 0, 0, kHotDogBurger, false},
    {0, kBanan, 25, 0, 0, 0, kHotDogBurger, false},
    {0, kBanan, 25, 0, 0, 0, kHotDogBurger, true},
    {0, kNoDrinks, 50, 0, 0, 0, kHotDogFish, false},
    {0, kNoDrinks, 50, 0, 0, 0, kHotDogFish, false},
    {0, kNoDrinks, 50, 0, 0, 0, kHotDogFish, false},
    {0, kNoDrinks, 50, 0, 0, 25, kHotDogFish, false},
    {0, kNoDrinks, 50, 0, 0, 29, kHotDogFish, false},
    {0, kNoDrinks, 50, 0, 0, 33, kHotDogFish, false},
    {0, kNoDrinks, 50, 0, 0, 37, kHotDogFish, false},
    {0, kTea, 50, 0, 0, 41, kHotDogFish, false},
    {0, kTea, 50, 0, 0, 44, kHotDogFish, false},
    {0, kTea, 50, 0, 0, 48, kHotDogFish, true},
    {0, kCarrots, 50, 0, 0, 50, kHotDogMushroom, false},
    {0, kCarrots, 52, 0, 0, 52, kHotDogMushroom, false},
    {0, kCarrots, 54, 0, 0, 54, kHotDogMushroom, false},
    {0, kCarrots, 56, 0, 0, 56, kHotDogMushroom, false},
    {1, kCarrots, 58, 0, 0, 58, kHotDogMushroom, false},
    {1, kCarrots, 60, 0, 0, 60, kHotDogMushroom, false},
    {1, kCarrots, 62, 0, 0, 62, kHotDogMushroom, false},
    {1, kCarrots, 64, 0, 0, 64, kHotDogMushroom, false},
    {1, kCarrots, 66, 0, 0, 66, kHotDogMushroom, false},
    {1, kCarrots, 75, 25, 0, 68, kHotDogMushroom, true},
    {1, kTeaCandy, 75, 26, 0, 70, kHotDogBurger, false},
    {1, kTeaCandy, 75, 27, 0, 72, kHotDogBurger, false},
    {1, kTeaCandy, 75, 28, 0, 73, kHotDogBurger, false},
    {1, kTeaCandy, 75, 30, 0, 74, kHotDogBurger, false},
    {2, kTeaCandy, 75, 32, 0, 74, kHotDogBurger, false},
    {2, kTeaCandy, 75, 34, 0, 75, kHotDogBurger, false},
    {2, kTeaCandy, 75, 35, 0, 75, kHotDogBurger, false},
    {2, kTeaCandy, 75, 36, 0, 75, kHotDogBurger, false},
    {2, kTeaCandy, 75, 38, 0, 75, kHotDogBurger, false},
    {2, kTeaCandy, 75, 40, 0, 75, kHotDogBurger, true},
    {2, kTeaCola, 75, 42, 50, 75, kHotDogSteak, false},
    {2, kTeaCola, 75, 50, 51, 75, kHotDogSteak, false},
    {3, kTeaCola, 75, 51, 52, 75, kHotDogSteak, false},
    {3, kTeaCola, 75, 52, 53, 75, kHotDogSteak, false},
    {3, kTeaCola, 75, 53, 54, 75, kHotDogSteak, false},
    {3, kTeaCola, 75, 54, 55, 75, kHotDogSteak, false},
    {3, kTeaCola, 75, 50, 56, 75, kHotDogSteak, false},  // mustard dips back on purpose
    {3, kTeaCola, 75, 55, 57, 75, kHotDogSteak, false},
    {3, kTeaCola, 75, 56, 50, 75, kHotDogSteak, false},  // onion dips back on purpose
    // Level 50 goes straight on to the final level.
    {3, kTeaCola, 75, 57, 58, 75, kHotDogSteak, false},
}};

// The general menu: the final level and any level without a menu of its own.
constexpr MenuRow kFallbackMenu{3, kTeaCola, 50, 50, 50, 0, kHotDogBurger, true};

// Every customer is offered a drink on the same roll threshold.
constexpr int kPctDrink = 50;

// waitingTimeMultipl, cheatPercentage, tipAmount, indexed by LevelCustomerType.
struct CustomerRow {
    // The same 1.1 for all twenty kinds, so they differ only in the two fields below.
    float waitingTimeMultipl;
    float cheatPercentage;
    float tipAmount;
};

// The row's position is the enum value, alien at 0 to mascot at 19. The names stand only in the
// comments, so reordering the enum without the rows would silently give kinds each other's values.
constexpr std::array<CustomerRow, 20> kCustomerRows{{
    {1.1f, 0.15f, 0.0f},  // alien
    {1.1f, 0.1f, 0.0f},   // oldwoman
    {1.1f, 0.05f, 0.1f},  // oldman
    {1.1f, 0.1f, 0.1f},   // hiphop_man
    {1.1f, 0.05f, 0.2f},  // worker
    {1.1f, 0.0f, 0.2f},   // generic_woman
    {1.1f, 0.05f, 0.1f},  // generic_man
    {1.1f, 0.15f, 0.3f},  // business_man
    {1.1f, 0.1f, 0.1f},   // business_woman
    {1.1f, 0.15f, 0.0f},  // boy
    {1.1f, 0.05f, 0.1f},  // girl
    {1.1f, 0.1f, 0.2f},   // tourist
    {1.1f, 0.0f, 0.1f},   // tourist_girl
    {1.1f, 0.15f, 0.0f},  // mafia_man
    {1.1f, 0.05f, 0.1f},  // driver
    {1.1f, 0.05f, 0.1f},  // policeman
    {1.1f, 0.1f, 0.0f},   // bum
    {1.1f, 0.1f, 0.1f},   // sportsman
    {1.1f, 0.05f, 0.2f},  // sportswoman
    {1.1f, 0.05f, 0.1f},  // mascot
}};

constexpr CustomerRow kFallbackCustomer{0.1f, 0.05f, 0.1f};

}  // namespace

LevelData CatalogueLevelData(int level, const LocationMaterials& mats) {
    // Levels count from 1, so 0, the value of GameSattings::level before a choice, is refused here
    // too.
    if (level < 1 || level > kLevelCount) {
        engine::Log::Warning("No level data for level " + std::to_string(level));
        return LevelData{};
    }
    // Level 27 reads index 26, the row with goal 380.
    const LevelRow& row = LevelRows()[static_cast<std::size_t>(level - 1)];
    // The first four arguments are all ints, so a swapped pair would compile unnoticed; keep the
    // order goal, appear, waiting, serving.
    return LevelData(row.salesGoal, row.appearTicks, row.waitingTicks, row.servingTicks,
                     row.cheat, MaterialOf(row.locationId, mats), row.kinds, row.locationId);
}

// Gives no warning for a level without its own menu, since the final level 51 comes this way too.
// Level 60 would get the general menu here but an empty record from CatalogueLevelData.
LevelOrderItems CatalogueLevelOrderItems(int level) {
    // Both choices are objects of the same type that outlive the call, so the reference copies
    // nothing. Level 50 takes index 49; 51 takes the fallback.
    const MenuRow& row = (level >= 1 && level <= kMenuCount)
                             ? kMenuRows[static_cast<std::size_t>(level - 1)]
                             : kFallbackMenu;
    // The last three zeros cover Sauce1, Sauce2 and Egg. With egg at zero, the Pans rule of
    // GameSattings depends on onion alone: pans stay on levels 41 to 50 and on the general menu.
    const SauceMask sauce{row.ketchup, row.mustard, row.onion, row.salad, 0, 0, 0};
    // The drink threshold is passed even when the drinks mask is empty, as on level 1.
    return LevelOrderItems(row.fries, row.drinks, sauce, row.foods, row.mapAfterWin, kPctDrink);
}

CustomerPersonalData CatalogueCustomerPersonalData(LevelCustomerType customerType) {
    // An enum variable can hold a number that has no name; the signed copy lets the check below
    // catch negative values as well as those from 20 up.
    const auto kind = static_cast<int32_t>(customerType);
    CustomerRow row = kFallbackCustomer;
    if (kind >= 0 && kind < static_cast<int32_t>(kCustomerRows.size())) {
        row = kCustomerRows[static_cast<std::size_t>(kind)];
    } else {
        engine::Log::Warning("Unknown customer kind " + std::to_string(kind));
    }
    return CustomerPersonalData(row.waitingTimeMultipl, row.cheatPercentage, row.tipAmount);
}
