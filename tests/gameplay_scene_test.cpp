// The gameplay scene built for a level shows that level's equipment and no other.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_sattings.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "scenes/scenes.h"
#include "fresh_run.h"
#include "temp_data_dir.h"

namespace {

// Every tag the level set-up may remove.
std::vector<std::string> Equipment() {
    // Collected from the game's own removal rules, so a tag added there is covered here without a
    // change to the test.
    std::vector<std::string> tags;
    for (const GameSattings::RemovalRule& rule : GameSattings::RemovalRules())
        for (const char* tag : rule.tags) tags.emplace_back(tag);
    return tags;
}
const std::vector<std::string> kEquipment = Equipment();

// Members are destroyed in reverse order: first the world, then the data directory, and last the
// reset of the statics. Keep run first and world last.
struct GameplayScene : ::testing::Test {
    FreshRun run;
    ScopedDataDir data;
    engine::World world;

    void SetUp() override {
        engine::Log::SetEcho(false);
        world.SetScreenSize(1280, 720);
        scenes::RegisterGameScenes(world);
    }

    // A set holds a tag once, however many objects carry it, so this tells which kinds of
    // equipment are present, not how many pieces.
    std::set<std::string> EquipmentShown() {
        std::set<std::string> shown;
        for (const std::string& tag : kEquipment)
            if (world.FindWithTag(tag)) shown.insert(tag);
        return shown;
    }
};

TEST_F(GameplayScene, EveryLevelKeepsExactlyTheEquipmentOfItsMenu) {
    // The levels run one after another in the same world, so pieces removed for one level must be
    // back when the next one starts.
    for (int level : {1, 2, 7, 11, 25, 31, 41, 51}) {
        ASSERT_TRUE(scenes::StartLevel(world, level));
        std::set<std::string> before = EquipmentShown();
        // Compares a set with a list, so it also fails if two removal rules name the same tag.
        EXPECT_EQ(before.size(), kEquipment.size()) << "the scene holds every piece before the set-up";
        world.Step(1.0f / 60);
        world.Step(1.0f / 60);
        std::set<std::string> expected(kEquipment.begin(), kEquipment.end());
        // The expectation comes from the same rules as the set-up. This checks that the scene
        // follows them; whether a level's rules are right is checked with the written-out lists in
        // the settings tests.
        for (const std::string& tag : GameSattings::UnusedEquipment(GameSattings::LevelOrderItems()))
            expected.erase(tag);
        EXPECT_EQ(EquipmentShown(), expected) << "level " << level;
        EXPECT_TRUE(world.FindWithTag("SausagesCollection")) << "every level sells hot dogs";
    }
}

TEST_F(GameplayScene, TheBackdropShowsTheLevelsLocation) {
    ASSERT_TRUE(scenes::StartLevel(world, 41));
    world.Step(1.0f / 60);
    engine::GameObject* location = world.FindWithTag("Location");
    ASSERT_NE(location, nullptr);
    const engine::Material* shown = location->GetComponent<engine::MeshRenderer>()->sharedMaterial().get();
    ASSERT_NE(shown, nullptr);
    // Compared by address: the backdrop must wear the level's own material, not one that looks the
    // same.
    EXPECT_EQ(shown, GameSattings::LevelData().Location());
    EXPECT_EQ(GameSattings::Level(), 41);
    EXPECT_NE(ReadAll(data.File("analytics_app_events.jsonl")).find("\"lvl\":41"), std::string::npos)
        << "starting a level reports it";
}

TEST_F(GameplayScene, ALevelOutsideTheCatalogueIsRefused) {
    // Levels run from 1 to 51, so 0 and 52 are the nearest refused numbers at either end. The log
    // is cleared for each, so one refusal's message cannot stand in for another's.
    for (int level : {0, 52, -3}) {
        engine::Log::Clear();
        EXPECT_FALSE(scenes::StartLevel(world, level));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no level"));
    }
    // A refused level must not leave a half-started scene behind.
    EXPECT_EQ(world.ActiveScene(), "");
}

}  // namespace
