/*
 * Checks what choosing a level does to the scene: which equipment goes, which material the
 * location gets, that a new account opens and which analytics event is written. The fixture builds
 * a small world with one object per removable tag, a settings object and a location. Tests choose
 * a level with SetLevel, then call LoadingLevel or let a frame run it. The chosen level is static
 * and outlives the world, so the fixture puts it back to 0 before and after a test. With no level
 * chosen, the settings take level 4 on their first frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "analytics/face_book_main.h"
#include "core/game_sattings.h"
#include "customers/find_people_dream.h"
#include "customers/import_sett.h"
#include "progress/account_controller.h"
#include "temp_data_dir.h"
#include "test_world.h"

namespace {

// Every tag that the level set-up may remove.
const std::vector<std::string> kEquipment = {
    "FishCollection", "MushroomsCollection", "SteakCollection", "EggCollection", "DisheCollection",
    "MeatsCollection", "ButtonsCollection", "SausagesCollection", "RollsCollection", "PotatoesCollection",
    "OnionsCollection", "Pans", "Ketchup", "Gorchica", "Salads", "CocaCollas", "Coffees", "Banans", "Candys",
    "Carrots"};

// The data directory is declared before the world, so it is destroyed after it and the world's
// objects can still use it while they go.
struct LevelSetUp : ::testing::Test {
    ScopedDataDir data;
    TestWorld t;
    GameSattings* settings = nullptr;

    void SetUp() override {
        GameSattings::level = 0;
        engine::GameObject* o = t.world.CreateObject("GameSattings");
        o->tag = "GameSattings";
        settings = o->AddComponent<GameSattings>();
        for (const char* name : {"Desert", "Winter", "Swamp", "Mars", "HellHell"}) {
            // The materials have no picture; the tests tell them apart by pointer.
            auto m = engine::MakeMaterial(name, nullptr);
            if (std::string(name) == "Desert") settings->Desert = m;
            if (std::string(name) == "Winter") settings->Winter = m;
            if (std::string(name) == "Swamp") settings->Swamp = m;
            if (std::string(name) == "Mars") settings->Mars = m;
            if (std::string(name) == "HellHell") settings->HellHell = m;
        }
        // One object per tag, so a tag that can no longer be found means that its object was
        // removed.
        for (const std::string& tag : kEquipment) t.world.CreateObject(tag)->tag = tag;
        engine::GameObject* location = t.world.CreateObject("Location");
        location->tag = "Location";
        location->AddComponent<engine::MeshRenderer>();
    }
    void TearDown() override { GameSattings::level = 0; }

    // Lists the missing tags in the order of kEquipment, not in the order of removal. No frame
    // runs after LoadingLevel, so a removed object must be out of reach of the tag search at once.
    std::vector<std::string> RemovedAfterSetUp(int lvl) {
        GameSattings::SetLevel(lvl);
        settings->LoadingLevel();
        std::vector<std::string> removed;
        for (const std::string& tag : kEquipment)
            if (!t.world.FindWithTag(tag)) removed.push_back(tag);
        return removed;
    }
};

}  // namespace

// Eighteen of the twenty tags go; SausagesCollection and RollsCollection stay.
TEST_F(LevelSetUp, LevelOneKeepsOnlyTheHotDogStation) {
    EXPECT_EQ(RemovedAfterSetUp(1),
              (std::vector<std::string>{"FishCollection", "MushroomsCollection", "SteakCollection", "EggCollection",
                                        "DisheCollection", "MeatsCollection", "ButtonsCollection", "PotatoesCollection",
                                        "OnionsCollection", "Pans", "Ketchup", "Gorchica", "Salads", "CocaCollas",
                                        "Coffees", "Banans", "Candys", "Carrots"}));
    // The removal order itself, as the set-up walks it.
    EXPECT_EQ(GameSattings::UnusedEquipment(GameSattings::getLevelOrderItems(1)).front(), "FishCollection");
    // The list compared above follows kEquipment, so the order of the rules needs this separate
    // look at both ends.
    EXPECT_EQ(GameSattings::UnusedEquipment(GameSattings::getLevelOrderItems(1)).back(), "Carrots");
}

// Eight tags go and twelve stay. Besides the steak, fries, drinks and pans, these include the
// dishes, sausages, rolls, onions, both sauces and the salads.
TEST_F(LevelSetUp, LevelFortyOneKeepsSteakFriesDrinksAndPans) {
    EXPECT_EQ(RemovedAfterSetUp(41),
              (std::vector<std::string>{"FishCollection", "MushroomsCollection", "EggCollection", "MeatsCollection",
                                        "ButtonsCollection", "Banans", "Candys", "Carrots"}));
}

TEST_F(LevelSetUp, SetUpPaintsTheLocationAndOpensAFreshAccount) {
    GameSattings::SetLevel(31);
    settings->LoadingLevel();
    auto* r = t.world.FindWithTag("Location")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), settings->Mars);
    ASSERT_NE(GameSattings::AccountController(), nullptr);
    // Ten in the first account makes the later zero meaningful: a set-up that kept the old account
    // would still show 10.
    GameSattings::AccountController()->AddMony(10);
    ::AccountController* first = GameSattings::AccountController();
    settings->LoadingLevel();
    // The old pointer is compared but not read, because the account behind it may be gone by now.
    EXPECT_NE(GameSattings::AccountController(), first);
    EXPECT_EQ(GameSattings::AccountController()->Mony(), 0);
    EXPECT_FALSE(GameSattings::isStop);

    // Outside the catalogue the set-up still runs: no material, goal 0.
    GameSattings::SetLevel(60);
    settings->LoadingLevel();
    // The location wore the Mars material a moment ago, so null shows that the set-up replaced it
    // and did not merely skip the painting.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
}

TEST_F(LevelSetUp, BeforeChoosingTheGameHoldsLevelFourWithoutAnEvent) {
    engine::GameObject* fb = t.world.CreateObject("FaceBook");
    fb->AddComponent<FaceBookMain>();
    ASSERT_NE(FaceBookMain::Instance, nullptr);
    // Counted before the frame, so events recorded while FaceBookMain was being created do not
    // matter.
    int before = FaceBookMain::Instance->logger.recorded;
    t.Frame();  // first frame: SetLevel(4)
    EXPECT_EQ(GameSattings::Level(), 4);
    EXPECT_EQ(GameSattings::LevelData().LevelSalesGoal(), 225);
    EXPECT_EQ(FaceBookMain::Instance->logger.recorded, before);
    GameSattings::SetLevel(5);
    // A level chosen by a call is reported once, so the silence above belongs to the default level
    // alone.
    EXPECT_EQ(FaceBookMain::Instance->logger.recorded, before + 1);
    // The logger is still alive while the file is read, so the event must already have been
    // written out and cannot wait for shutdown.
    std::ifstream in(data.File("analytics_app_events.jsonl"));
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("{\"event\":\"NewLevel\",\"value\":1,\"params\":{\"lvl\":5}}"), std::string::npos);
}

TEST_F(LevelSetUp, ImportSettPicksTheLastOfferedDish) {
    t.Frame();  // the settings' own first frame selects the default level; the cases follow it
    struct Case {
        bool fish, steak, mushroom;
        DreamType expected;
    };
    // The first case offers both fish and steak and expects steak, the later of the two. The last
    // case offers no dish, so the type set by the scene must survive.
    for (Case c : {Case{true, true, false, DreamType::DisheSteak}, Case{true, false, false, DreamType::DisheFish},
                   Case{false, false, true, DreamType::DisheMushroom}, Case{false, false, false, DreamType::HotDogRoll}}) {
        FoodMask food{};
        food.isHotDog = true;
        food.isDisheFish = c.fish;
        food.isDisheSteak = c.steak;
        food.isDisheMushroom = c.mushroom;
        // Writes the static order items directly, without choosing a level, so a case can offer a
        // mix of dishes that no level needs to have.
        GameSattings::levelOrderItems = LevelOrderItems(0, DrinksMask{}, SauceMask{}, food, false, 50);
        engine::GameObject* plates = t.world.CreateObject("plates");
        auto* source = plates->AddComponent<FindPeopleDream>();
        source->dreamType = DreamType::HotDogRoll;  // what the scene set
        plates->AddComponent<ImportSett>();
        t.Frame();
        EXPECT_EQ(source->dreamType, c.expected);
        // Removes this case's plates before the next case changes the menu.
        t.world.Destroy(plates);
    }
}

// Nothing here calls LoadingLevel; the loader has to reach the settings object itself. Level 1
// removes both sauces, so Ketchup staying while Gorchica goes shows that level 2 was set up.
TEST_F(LevelSetUp, LoadLevelRunsTheSetUpOnItsFirstFrame) {
    GameSattings::SetLevel(2);
    t.world.CreateObject("loader")->AddComponent<LoadLevel>();
    t.Frame();
    EXPECT_EQ(t.world.FindWithTag("Gorchica"), nullptr);
    EXPECT_NE(t.world.FindWithTag("Ketchup"), nullptr);
}
