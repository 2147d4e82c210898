// The game's shared words: customer kinds, orderable things, customer and
// ingredient states, menus, scenes and shop items, plus the small value records
// that describe one level and one customer kind. Everything here is a plain
// value; a record owns nothing but the customer list in LevelData.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
struct Material;
}

// Rate of the tick counts stored in the level catalogue (ticks per second).
inline constexpr float CatalogueTicksPerSecond = 29.7f;

// The numbers below are stored, used as indices and compared by range:
// never renumber them.

enum class LevelCustomerType : int32_t {
    alien = 0,
    oldwoman = 1,
    oldman = 2,
    hiphop_man = 3,
    worker = 4,
    generic_woman = 5,
    generic_man = 6,
    business_man = 7,
    business_woman = 8,
    boy = 9,
    girl = 10,
    tourist = 11,
    tourist_girl = 12,
    mafia_man = 13,
    driver = 14,
    policeman = 15,
    bum = 16,
    sportsman = 17,
    sportswoman = 18,
    mascot = 19,
};

// What is being dragged onto, or dropped on, a customer.
enum class DreamType : int32_t {
    None = 0,
    HotDogButton = 1,  // a hamburger: patty on a bun
    HotDogRoll = 2,    // a hot dog: sausage in a roll
    DrinkTea = 3,
    DrinkCocaColla = 4,
    FrenchFries = 5,
    DrinkBanan = 6,
    DrinkCandy = 7,
    DisheFish = 8,
    DisheSteak = 9,
    DisheMushroom = 10,
    DisheRice = 11,
    DrinkCarrots = 12,
};

enum class StatePeople : int32_t {
    Drive = 0,          // walking to its stop point
    GenerateDream = 1,  // arrived: the order bubble appears, the account counts a customer
    White = 2,          // waiting to be served
    Shake = 3,          // out of patience, shaking before leaving the stop point
    MoneyBack = 4,      // served: leaves the payment on the counter
    KillDream = 5,      // the order bubble goes away
    DriveBack = 6,      // walking away
    Kill = 7,           // gone: the object is removed
};

// An ingredient or topping on a food item being assembled.
enum class StatesContainer : int32_t {
    None = 0,
    Meat = 1,  // burger patty
    Sausage = 2,
    Onion = 3,
    Ketchup = 4,
    Gorchica = 5,  // mustard
    Salad = 6,
    Fish = 7,
    Sauce1 = 8,
    Sauce2 = 9,
    Steak = 10,
    Egg = 11,
    Mushroom = 12,
    Rice = 13,
};

// Main food of an order or of a food item.
enum class HotDogType : int32_t {
    Hot_dog = 0,
    Hamburger = 1,
    DisheFish = 2,
    DisheSteak = 3,
    DisheMushroom = 4,
    DisheRice = 5,
};

enum class DrinkType : int32_t {
    None = 0,
    Tea = 1,
    CocaColla = 2,
    Banan = 3,
    Candy = 4,
    Carrots = 5,
};

// Fries part of an order; also a level's largest fries portion count.
enum class FrenchFriesType : int32_t {
    None = 0,
    FrenchFries1 = 1,
    FrenchFries2 = 2,
    FrenchFries3 = 3,
};

enum class LootType : int32_t {
    Like = 0,
    Rubine = 1,
};

// Orientation of a customer creation point and of a stop point.
enum class orientationType : int32_t {
    C = 0,
    L = 1,
    R = 2,
};

// Where the in-level menu last sent the player.
enum class MenuState : int32_t {
    StartMenu = 0,
    LevelMenu = 1,  // the level map
};

// A scene to load: the value's name is the scene's name.
enum class Levels : int32_t {
    StartMenu = 0,
    menu = 1,    // the level map scene
    test2d = 2,  // the gameplay scene
    none = 3,    // no load pending
};

// Which in-level menu is shown.
enum class MenuType : int32_t {
    PauseMenu = 0,
    GameOverMenu = 1,
    NextLevelMenu = 2,
};

// Windows of the menu state stack (1 is not used).
enum class MainMenuState : int32_t {
    Start = 0,
    UnlockIslandsWin = 2,
    ShopWin = 3,
    WinChooseCurrency = 4,
    WinNotEnough = 5,
};

// Shop item; the value is the index into the saved list of bought items.
// The shop class Items exposes it as Items::itemsType.
enum class ItemsType : int32_t {
    none = 0,
    Sausages = 1,
    Meats = 2,
    SausagesButtom = 3,
    MeatsButtom = 4,
    Fish = 5,
    Dishe = 6,
    FrenchFries = 7,
    Mushroom = 8,
    Steak = 9,
};

// Tutorial step; the tutorial class Training exposes it as Training::ShowType.
enum class TrainingShowType : int32_t {
    None = 0,
    HotDogMeat = 1,
    HotDogButton = 2,
    MoveHotDogMeat = 3,
    Wite = 4,
    MoveToPeople = 5,
    MoveToPeopleFindPoint = 6,
    MoneyBack = 7,
};

// What a draggable carries; MoveComponent exposes it as MoveComponent::TypeMove.
enum class TypeMove : int32_t {
    Component = 0,  // an ingredient
    Specii = 1,     // a sauce
    Drink = 2,
};

// Horizontal alignment of bitmap text.
enum class AlignmentMy : int32_t {
    Left = 0,
    Center = 1,
    Right = 2,
};

// Drinks a level offers.
struct DrinksMask {
    bool isTea = false;
    bool isCocaColla = false;
    bool isBanan = false;
    bool isCandy = false;
    bool isCarrots = false;
};

// Toppings. In a level's menu each byte is the chance in percent (0..100) that
// an order asks for the topping; in an order each byte is a yes/no flag
// (non-zero means wanted).
struct SauceMask {
    uint8_t pctKetchup = 0;
    uint8_t pctGorchica = 0;  // mustard
    uint8_t pctOnion = 0;
    uint8_t pctSalad = 0;
    uint8_t pctSauce1 = 0;
    uint8_t pctSauce2 = 0;
    uint8_t pctEgg = 0;
};

// Main foods a level offers.
struct FoodMask {
    bool isHotDog = false;
    bool isHamburger = false;
    bool isDisheFish = false;
    bool isDisheSteak = false;
    bool isDisheMushroom = false;
    bool isDisheRice = false;
};

static_assert(sizeof(DrinksMask) == 5 && sizeof(SauceMask) == 7 && sizeof(FoodMask) == 6,
              "masks are packed bytes");

// The menu of one level.
class LevelOrderItems {
public:
    LevelOrderItems() = default;
    LevelOrderItems(int pFries, DrinksMask pDrink, SauceMask pSauce, ::FoodMask pFoodMask,
                    bool goLevelMenu, int pctDrink)
        : IsGoLevelMenu(goLevelMenu),
          PCTDrink(pctDrink),
          fries(pFries),
          drink(pDrink),
          sauce(pSauce),
          _foodMask(pFoodMask) {}

    // Largest fries portion count an order may ask for; 0 = no fries.
    int Fries() const { return fries; }
    DrinksMask Drink() const { return drink; }
    SauceMask Sauce() const { return sauce; }
    ::FoodMask FoodMask() const { return _foodMask; }

    // After a win, continuing goes back to the level map.
    bool IsGoLevelMenu = false;
    // Threshold of the drink roll made for every customer.
    int32_t PCTDrink = 0;

private:
    int32_t fries = 0;
    DrinksMask drink{};
    SauceMask sauce{};
    ::FoodMask _foodMask{};
};

// The parameters of one level. Times are stored in catalogue ticks; the
// accessors give seconds.
class LevelData {
public:
    // The empty record: a level outside the catalogue.
    LevelData() = default;
    LevelData(int pLevelSalesGoal, int pCustomerAppearTime, int pCustomerWaitingTime,
              int pServingTimeSpan, bool pCustomersCheat, const engine::Material* pLocation,
              std::vector<LevelCustomerType> pLocationCharacters, uint8_t localId)
        : locationCharacters(std::move(pLocationCharacters)),
          levelSalesGoal(pLevelSalesGoal),
          customerAppearTime(pCustomerAppearTime),
          customerWaitingTime(pCustomerWaitingTime),
          servingTimeSpan(pServingTimeSpan),
          customersCheat(pCustomersCheat),
          location(pLocation),
          locationId(localId) {}

    // Takings in money units the day must reach.
    int LevelSalesGoal() const { return levelSalesGoal; }
    // Seconds between customer arrivals.
    float CustomerAppearTime() const { return TicksToSeconds(customerAppearTime); }
    // A customer's base patience in seconds.
    float CustomerWaitingTime() const { return TicksToSeconds(customerWaitingTime); }
    float ServingTimeSpan() const { return TicksToSeconds(servingTimeSpan); }
    bool CustomersCheat() const { return customersCheat; }
    // Scenery material of the location; not owned, null in the empty record.
    const engine::Material* Location() const { return location; }
    // 1 Desert, 2 Winter, 3 Swamp, 4 Mars, 5 HellHell; 0 in the empty record.
    uint8_t LocationId() const { return locationId; }

    // Customer kinds listed for the level, in catalogue order.
    std::vector<LevelCustomerType> locationCharacters;

private:
    static float TicksToSeconds(int32_t ticks) {
        return static_cast<float>(ticks) / CatalogueTicksPerSecond;
    }

    int32_t levelSalesGoal = 0;
    int32_t customerAppearTime = 0;
    int32_t customerWaitingTime = 0;
    int32_t servingTimeSpan = 0;
    bool customersCheat = false;
    const engine::Material* location = nullptr;
    uint8_t locationId = 0;
};

// Personal parameters of one customer kind.
class CustomerPersonalData {
public:
    CustomerPersonalData() = default;
    CustomerPersonalData(float pWaitingTimeMultipl, float pCheatPercentage, float pTipAmount)
        : waitingTimeMultipl(pWaitingTimeMultipl),
          cheatPercentage(pCheatPercentage),
          tipAmount(pTipAmount) {}

    // Factor on the level's customer waiting time.
    float WaitingTimeMultipl() const { return waitingTimeMultipl; }
    float CheatPercentage() const { return cheatPercentage; }
    // Tip for a perfect order, as a fraction of the price.
    float TipAmount() const { return tipAmount; }

    // Lengths in seconds of a customer's four patience stages on the level
    // `current`: four equal quarters of its waiting time times this kind's
    // multiplier. GameSattings adds the overload that reads the level being
    // played.
    // The four patience stages on the current level (GameSattings' records).
    std::vector<float> GatWaitingsTime() const;
    std::vector<float> GatWaitingsTime(const LevelData& current) const {
        const float stage = current.CustomerWaitingTime() * waitingTimeMultipl * 0.25f;
        return std::vector<float>(4, stage);
    }

private:
    float waitingTimeMultipl = 0;
    float cheatPercentage = 0;
    float tipAmount = 0;
};
