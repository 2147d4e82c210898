// The level catalogue and the records it fills: level parameters, level menus,
// customer kinds, and the tick-to-seconds accessors.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/level_catalogue.h"
#include "core/vocabulary.h"
#include "engine/log.h"
#include "engine/render.h"

namespace {

using enum LevelCustomerType;

class LevelCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is static state shared by the whole test process, so entries left by an earlier
        // test must go before this one checks for warnings or for silence.
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    // Echo is switched back on here because the setting would otherwise outlive the fixture and
    // mute the tests that run after it.
    void TearDown() override { engine::Log::SetEcho(true); }

    engine::Material desert{"Desert"};
    engine::Material winter{"Winter"};
    engine::Material swamp{"Swamp"};
    engine::Material mars{"Mars"};
    engine::Material hellHell{"HellHell"};
    // Holds addresses of the members above, in the order of location ids 1 to 5; MaterialOfId
    // repeats that order, so the two must change together.
    LocationMaterials mats{&desert, &winter, &swamp, &mars, &hellHell};

    // Maps a location id to the material expected for it. Ids start at 1, and slot 0 is null to
    // match the empty record. The index is not checked, so callers must stay within 0 to 5.
    const engine::Material* MaterialOfId(int id) const {
        const engine::Material* byId[] = {nullptr, &desert, &winter, &swamp, &mars, &hellHell};
        return byId[id];
    }
};

// Spells out the empty record field by field. The times can be compared exactly because zero ticks
// divide to exactly 0. The serving span is zero here too, whereas a catalogue level has 1000
// ticks.
void ExpectEmptyLevelData(const LevelData& data) {
    EXPECT_EQ(data.LevelSalesGoal(), 0);
    EXPECT_EQ(data.CustomerAppearTime(), 0.0f);
    EXPECT_EQ(data.CustomerWaitingTime(), 0.0f);
    EXPECT_EQ(data.ServingTimeSpan(), 0.0f);
    EXPECT_FALSE(data.CustomersCheat());
    EXPECT_EQ(data.Location(), nullptr);
    EXPECT_EQ(data.LocationId(), 0);
    EXPECT_TRUE(data.locationCharacters.empty());
}

TEST_F(LevelCatalogueTest, LevelsOutsideTheCatalogueGiveTheEmptyRecordAndAWarning) {
    // 0 and 52 sit just outside the valid range 1 to 51; -1 and 1000 cover negative and far-off
    // numbers.
    for (int level : {0, -1, 52, 1000}) {
        SCOPED_TRACE(level);
        // Cleared on every pass so that the warning found below was raised for this level and not
        // for the one before it.
        engine::Log::Clear();
        ExpectEmptyLevelData(CatalogueLevelData(level, mats));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "level " + std::to_string(level)));
    }
    // A default-constructed record must equal the one returned for an unknown level.
    ExpectEmptyLevelData(LevelData{});
}

// The returned records are dropped on purpose, as only the log matters. Level 51 is included
// although it falls back to the general menu: for a catalogue level that fallback must stay
// silent.
TEST_F(LevelCatalogueTest, CatalogueLevelsLogNothing) {
    for (int level = 1; level <= 51; ++level) {
        CatalogueLevelData(level, mats);
        CatalogueLevelOrderItems(level);
    }
    EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(LevelCatalogueTest, FinalLevelHasItsGoalAndEveryKindButAliens) {
    const LevelData data = CatalogueLevelData(51, mats);
    EXPECT_EQ(data.LevelSalesGoal(), 1310);
    // 30 ticks are about 1.01 seconds between customers, and the 750 ticks below about 25.25
    // seconds of waiting.
    EXPECT_FLOAT_EQ(data.CustomerAppearTime(), 30 / 29.7f);
    EXPECT_FLOAT_EQ(data.CustomerWaitingTime(), 750 / 29.7f);
    EXPECT_TRUE(data.CustomersCheat());
    EXPECT_EQ(data.LocationId(), 5);
    EXPECT_EQ(data.Location(), &hellHell);
    // Vector equality compares order as well as content, so reordering the catalogue's list fails
    // the test even when the same 19 kinds are present.
    const std::vector<LevelCustomerType> everyoneButAliens = {
        oldwoman, oldman,       hiphop_man, worker,    generic_woman, generic_man, business_man,
        business_woman, boy,    girl,       tourist,   tourist_girl,  mafia_man,   driver,
        policeman,      bum,    sportsman,  sportswoman, mascot};
    EXPECT_EQ(data.locationCharacters, everyoneButAliens);
}

// The goal falls from 505 to 380 and then rises to 520. The dip is pinned as an expected value, so
// sales goals must not be assumed to grow with the level number.
TEST_F(LevelCatalogueTest, LevelTwentySevenIsEasierThanItsNeighbours) {
    EXPECT_EQ(CatalogueLevelData(26, mats).LevelSalesGoal(), 505);
    EXPECT_EQ(CatalogueLevelData(27, mats).LevelSalesGoal(), 380);
    EXPECT_EQ(CatalogueLevelData(28, mats).LevelSalesGoal(), 520);
}

TEST_F(LevelCatalogueTest, EveryLevelPlaysInTheLocationOfItsIsland) {
    for (int level = 1; level <= 51; ++level) {
        SCOPED_TRACE(level);
        // Integer division gives ten levels to an island: level 10 yields 9 / 10 + 1 = 1 and level
        // 11 yields 2. From 41 on the id is fixed at 5, because the formula would give 6 for level
        // 51.
        const int expectedId = level <= 40 ? (level - 1) / 10 + 1 : 5;
        const LevelData data = CatalogueLevelData(level, mats);
        EXPECT_EQ(data.LocationId(), expectedId);
        EXPECT_EQ(data.Location(), MaterialOfId(expectedId));
        EXPECT_FLOAT_EQ(data.ServingTimeSpan(), 1000 / 29.7f);
        EXPECT_FALSE(data.locationCharacters.empty());
    }
}

TEST_F(LevelCatalogueTest, EveryCallBuildsItsOwnCustomerList) {
    LevelData first = CatalogueLevelData(7, mats);
    const LevelData second = CatalogueLevelData(7, mats);
    EXPECT_EQ(first.locationCharacters, second.locationCharacters);
    // Both lists are non-empty and alive at the same time, so different data pointers prove
    // separate storage.
    EXPECT_NE(first.locationCharacters.data(), second.locationCharacters.data());

    // Overwrites one caller's list and then asks again: level 7 must still come back with its own
    // five kinds, which would fail if the records shared a list with the catalogue.
    first.locationCharacters.clear();
    first.locationCharacters.push_back(alien);
    const std::vector<LevelCustomerType> level7 = {oldman, generic_woman, boy, mafia_man, policeman};
    EXPECT_EQ(CatalogueLevelData(7, mats).locationCharacters, level7);
}

// One expected row, filled by position, so the field order must match the initialisers in the
// table below. Times are in ticks, as 100 for level 1, and are converted only when compared.
struct LevelDataCase {
    int level;
    int salesGoal;
    int appearTicks;
    int waitingTicks;
    bool cheat;
    int locationId;
    std::vector<LevelCustomerType> kinds;
};

TEST_F(LevelCatalogueTest, SpotCheckedRowsMatchTheDesignTable) {
    // The rows include first and last levels of several islands, where location and flags change.
    // The cheat flag does not simply follow the level number: it is on at 30, off at 35 and on
    // again at 40.
    const LevelDataCase cases[] = {
        {1, 150, 100, 900, false, 1, {oldwoman, hiphop_man, generic_woman, generic_man, bum}},
        {6, 290, 90, 870, true, 1, {hiphop_man, generic_woman, generic_man, driver, bum}},
        {10, 330, 90, 850, true, 1, {oldwoman, hiphop_man, worker, generic_woman, mafia_man}},
        {11, 350, 89, 847, false, 2, {oldman, generic_woman, boy, tourist, mascot}},
        {19, 435, 86, 843, true, 2, {hiphop_man, worker, generic_man, boy, girl}},
        {23, 460, 85, 840, true, 3, {oldwoman, generic_woman, boy, girl, policeman}},
        {30, 540, 82, 835, true, 3, {oldman, generic_woman, girl, tourist, sportswoman}},
        {35, 580, 80, 830, false, 4, {oldwoman, hiphop_man, business_man, tourist_girl, policeman}},
        {40, 605, 75, 830, true, 4, {oldman, generic_woman, generic_man, business_woman, tourist_girl}},
        {41, 610, 74, 830, true, 5, {worker, generic_man, business_man, business_woman, policeman}},
        {46, 635, 70, 820, true, 5, {generic_woman, boy, tourist, alien, mascot}},
        {48, 645, 50, 750, true, 5, {generic_woman, alien, mascot}},
        {50, 670, 40, 700, true, 5, {alien}},
    };
    for (const LevelDataCase& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelData data = CatalogueLevelData(c.level, mats);
        EXPECT_EQ(data.LevelSalesGoal(), c.salesGoal);
        // The cast keeps the division in float: 100 ticks become about 3.367 seconds.
        EXPECT_FLOAT_EQ(data.CustomerAppearTime(), static_cast<float>(c.appearTicks) / 29.7f);
        EXPECT_FLOAT_EQ(data.CustomerWaitingTime(), static_cast<float>(c.waitingTicks) / 29.7f);
        EXPECT_EQ(data.CustomersCheat(), c.cheat);
        EXPECT_EQ(data.LocationId(), c.locationId);
        EXPECT_EQ(data.Location(), MaterialOfId(c.locationId));
        EXPECT_EQ(data.locationCharacters, c.kinds);
    }
}

// --- Level menus ---

struct MenuCase {
    // Only selects the menu to look up and labels a failure; ExpectMenu does not compare it.
    int level;
    int fries;
    DrinksMask drinks;
    // Percentages in the order ExpectMenu reads them: pctKetchup, pctGorchica, pctOnion, pctSalad.
    int ketchup, mustard, onion, salad;
    FoodMask foods;
    // Compared with IsGoLevelMenu.
    bool mapAfterWin;
};

constexpr DrinksMask kNoDrinks{};
// Flags left out of a designated initialiser take their defaults, and ExpectMenu compares those as
// well, so an extra drink in a menu is caught too.
constexpr DrinksMask kTeaCola{.isTea = true, .isCocaColla = true};
constexpr FoodMask kHotDogBurger{.isHotDog = true, .isHamburger = true};

// Compares a menu with its row. What no row varies is fixed here instead of being a MenuCase
// field: the two numbered sauces and egg at 0, rice off, and PCTDrink at 50.
void ExpectMenu(const LevelOrderItems& items, const MenuCase& c) {
    EXPECT_EQ(items.Fries(), c.fries);
    const DrinksMask d = items.Drink();
    EXPECT_EQ(d.isTea, c.drinks.isTea);
    EXPECT_EQ(d.isCocaColla, c.drinks.isCocaColla);
    EXPECT_EQ(d.isBanan, c.drinks.isBanan);
    EXPECT_EQ(d.isCandy, c.drinks.isCandy);
    EXPECT_EQ(d.isCarrots, c.drinks.isCarrots);
    const SauceMask s = items.Sauce();
    EXPECT_EQ(s.pctKetchup, c.ketchup);
    EXPECT_EQ(s.pctGorchica, c.mustard);
    EXPECT_EQ(s.pctOnion, c.onion);
    EXPECT_EQ(s.pctSalad, c.salad);
    EXPECT_EQ(s.pctSauce1, 0);
    EXPECT_EQ(s.pctSauce2, 0);
    EXPECT_EQ(s.pctEgg, 0);
    const FoodMask f = items.FoodMask();
    EXPECT_EQ(f.isHotDog, c.foods.isHotDog);
    EXPECT_EQ(f.isHamburger, c.foods.isHamburger);
    EXPECT_EQ(f.isDisheFish, c.foods.isDisheFish);
    EXPECT_EQ(f.isDisheSteak, c.foods.isDisheSteak);
    EXPECT_EQ(f.isDisheMushroom, c.foods.isDisheMushroom);
    EXPECT_FALSE(f.isDisheRice);
    EXPECT_EQ(items.IsGoLevelMenu, c.mapAfterWin);
    EXPECT_EQ(items.PCTDrink, 50);
}

TEST(LevelCatalogueMenu, FirstLevelsTeachHotDogsThenKetchup) {
    ExpectMenu(CatalogueLevelOrderItems(1), {1, 0, kNoDrinks, 0, 0, 0, 0, {.isHotDog = true}, false});
    ExpectMenu(CatalogueLevelOrderItems(2), {2, 0, kNoDrinks, 25, 0, 0, 0, {.isHotDog = true}, false});
}

TEST(LevelCatalogueMenu, LevelsWithoutAMenuOfTheirOwnGetTheGeneralMenu) {
    // Level 51 is in the catalogue but has no menu row; the other numbers lie outside it. All five
    // must receive the same general menu, including its return to the map after a win.
    for (int level : {51, 0, -3, 52, 200}) {
        SCOPED_TRACE(level);
        ExpectMenu(CatalogueLevelOrderItems(level),
                   {level, 3, kTeaCola, 50, 50, 50, 0, kHotDogBurger, true});
    }
}

TEST(LevelCatalogueMenu, OnlyTheLastLevelOfEachOfTheFirstFourIslandsReturnsToTheMap) {
    // Stops at 50 because level 51 takes the general menu, whose flag is true. Level 50 ends a
    // block of ten as well, yet its flag must be false.
    for (int level = 1; level <= 50; ++level) {
        SCOPED_TRACE(level);
        const bool islandEnd = level == 10 || level == 20 || level == 30 || level == 40;
        EXPECT_EQ(CatalogueLevelOrderItems(level).IsGoLevelMenu, islandEnd);
    }
}

TEST(LevelCatalogueMenu, SpotCheckedRowsMatchTheDesignTable) {
    // Percentages need not rise from level to level: mustard is 51 at level 43, 50 at 47 and 56 at
    // 49.
    const MenuCase cases[] = {
        {3, 0, {.isBanan = true}, 25, 0, 0, 0, {.isHotDog = true}, false},
        {7, 0, {.isBanan = true}, 25, 0, 0, 0, kHotDogBurger, false},
        {14, 0, kNoDrinks, 50, 0, 0, 25, {.isHotDog = true, .isDisheFish = true}, false},
        {18, 0, {.isTea = true}, 50, 0, 0, 41, {.isHotDog = true, .isDisheFish = true}, false},
        {25, 1, {.isCarrots = true}, 58, 0, 0, 58, {.isHotDog = true, .isDisheMushroom = true}, false},
        {30, 1, {.isCarrots = true}, 75, 25, 0, 68, {.isHotDog = true, .isDisheMushroom = true}, true},
        {33, 1, {.isTea = true, .isCandy = true}, 75, 28, 0, 73, kHotDogBurger, false},
        {35, 2, {.isTea = true, .isCandy = true}, 75, 32, 0, 74, kHotDogBurger, false},
        {41, 2, kTeaCola, 75, 42, 50, 75, {.isHotDog = true, .isDisheSteak = true}, false},
        {43, 3, kTeaCola, 75, 51, 52, 75, {.isHotDog = true, .isDisheSteak = true}, false},
        {47, 3, kTeaCola, 75, 50, 56, 75, {.isHotDog = true, .isDisheSteak = true}, false},
        {49, 3, kTeaCola, 75, 56, 50, 75, {.isHotDog = true, .isDisheSteak = true}, false},
        {50, 3, kTeaCola, 75, 57, 58, 75, {.isHotDog = true, .isDisheSteak = true}, false},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.level);
        ExpectMenu(CatalogueLevelOrderItems(c.level), c);
    }
}

TEST(LevelCatalogueMenu, NoLevelOffersTheUnusedToppingsOrRice) {
    // Runs past both ends of the catalogue so that the general menu is held to the same limits as
    // the levels' own menus.
    for (int level = -1; level <= 52; ++level) {
        SCOPED_TRACE(level);
        const LevelOrderItems items = CatalogueLevelOrderItems(level);
        EXPECT_EQ(items.Sauce().pctSauce1, 0);
        EXPECT_EQ(items.Sauce().pctSauce2, 0);
        EXPECT_EQ(items.Sauce().pctEgg, 0);
        EXPECT_FALSE(items.FoodMask().isDisheRice);
        EXPECT_TRUE(items.FoodMask().isHotDog);
        EXPECT_EQ(items.PCTDrink, 50);
    }
}

// --- Customer kinds ---

TEST_F(LevelCatalogueTest, CustomerKindsHaveTheirOwnTipsAndTheSamePatience) {
    struct Case {
        LevelCustomerType kind;
        float cheat;
        float tip;
    };
    const Case cases[] = {
        {alien, 0.15f, 0.0f},        {oldman, 0.05f, 0.1f},      {worker, 0.05f, 0.2f},
        {generic_woman, 0.0f, 0.2f}, {business_man, 0.15f, 0.3f}, {tourist, 0.1f, 0.2f},
        {tourist_girl, 0.0f, 0.1f},  {mafia_man, 0.15f, 0.0f},    {bum, 0.1f, 0.0f},
        {sportswoman, 0.05f, 0.2f},  {mascot, 0.05f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const CustomerPersonalData data = CatalogueCustomerPersonalData(c.kind);
        // Exact float comparison works because the expected literals should come back unchanged,
        // with no arithmetic in between.
        EXPECT_EQ(data.WaitingTimeMultipl(), 1.1f);
        EXPECT_EQ(data.CheatPercentage(), c.cheat);
        EXPECT_EQ(data.TipAmount(), c.tip);
    }
    // Goes through every value from 0 to mascot, which is 19, so kinds missing from the table
    // above still have their patience checked.
    for (int kind = 0; kind <= 19; ++kind) {
        EXPECT_EQ(CatalogueCustomerPersonalData(static_cast<LevelCustomerType>(kind)).WaitingTimeMultipl(),
                  1.1f)
            << "kind " << kind;
    }
    EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(LevelCatalogueTest, UnknownCustomerKindsGetTheFallbackRowAndAWarning) {
    // 20 is the first number after mascot. A new kind appended there would stop being unknown, and
    // this list and the loop to 19 above would need to move with it.
    for (int kind : {20, -1, 1000}) {
        SCOPED_TRACE(kind);
        engine::Log::Clear();
        const CustomerPersonalData data = CatalogueCustomerPersonalData(static_cast<LevelCustomerType>(kind));
        EXPECT_EQ(data.WaitingTimeMultipl(), 0.1f);
        EXPECT_EQ(data.CheatPercentage(), 0.05f);
        EXPECT_EQ(data.TipAmount(), 0.1f);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, std::to_string(kind)));
    }
}

// --- Ticks and patience stages ---

TEST(LevelCatalogueTicks, TickCountsReadAsSeconds) {
    // 297 ticks / 29.7 give exactly ten seconds, which makes a wrong rate easy to spot; 900 and
    // 1000 check results that are not whole.
    const LevelData data(0, 297, 900, 1000, false, nullptr, {}, 1);
    EXPECT_FLOAT_EQ(data.CustomerAppearTime(), 10.0f);
    EXPECT_FLOAT_EQ(data.CustomerWaitingTime(), 30.303030f);
    EXPECT_FLOAT_EQ(data.ServingTimeSpan(), 33.670034f);
    const LevelData zero(0, 0, 0, 0, false, nullptr, {}, 1);
    EXPECT_EQ(zero.CustomerAppearTime(), 0.0f);

    // Null materials are enough here, since the times do not depend on them. Levels 1 and 50 have
    // 100 and 40 ticks.
    LocationMaterials none{};
    EXPECT_NEAR(CatalogueLevelData(1, none).CustomerAppearTime(), 3.3670f, 1e-4f);
    EXPECT_NEAR(CatalogueLevelData(50, none).CustomerAppearTime(), 1.3468f, 1e-4f);
}

TEST(LevelCatalogueTicks, PatienceSplitsIntoFourEqualStages) {
    const LevelData level(150, 100, 900, 1000, false, nullptr, {}, 1);
    const CustomerPersonalData customer(1.1f, 0.1f, 0.2f);
    const std::vector<float> stages = customer.GatWaitingsTime(level);
    // An assertion rather than an expectation: the stages are only worth examining if there are
    // four. The same guard below protects the read of hasty[0].
    ASSERT_EQ(stages.size(), 4u);
    for (float stage : stages) EXPECT_NEAR(stage, 8.3333f, 1e-4f);
    EXPECT_NEAR(std::accumulate(stages.begin(), stages.end(), 0.0f), 1.1f * 900 / 29.7f, 1e-4f);

    // The fallback kind is far less patient.
    const std::vector<float> hasty =
        CatalogueCustomerPersonalData(static_cast<LevelCustomerType>(20)).GatWaitingsTime(level);
    ASSERT_EQ(hasty.size(), 4u);
    // With the fallback multiplier 0.1 the same level gives 3.0303 seconds in all, or 0.7576 a
    // stage.
    EXPECT_NEAR(hasty[0], 0.7576f, 1e-4f);
}

// --- Stored values of the vocabulary ---

TEST(LevelCatalogueVocabulary, StoredAndIndexedValuesKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(mascot), 19);
    EXPECT_EQ(static_cast<int>(DreamType::DrinkCarrots), 12);
    EXPECT_EQ(static_cast<int>(StatesContainer::Rice), 13);
    EXPECT_EQ(static_cast<int>(MainMenuState::UnlockIslandsWin), 2);
    EXPECT_EQ(static_cast<int>(MainMenuState::WinNotEnough), 5);
    EXPECT_EQ(static_cast<int>(ItemsType::Sausages), 1);
    EXPECT_EQ(static_cast<int>(ItemsType::Steak), 9);
    EXPECT_EQ(static_cast<int>(Levels::none), 3);
    EXPECT_EQ(static_cast<int>(TrainingShowType::MoneyBack), 7);
    EXPECT_EQ(static_cast<int>(TypeMove::Drink), 2);
    EXPECT_EQ(static_cast<int>(StatePeople::Kill), 7);
    EXPECT_EQ(static_cast<int>(HotDogType::DisheRice), 5);
    EXPECT_EQ(static_cast<int>(DrinkType::Carrots), 5);
}

}  // namespace
