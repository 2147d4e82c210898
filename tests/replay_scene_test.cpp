// The level 41 recording kept with the tests, played back on the real counter.
#include <gtest/gtest.h>

#include <string>

#include "app/game_loop.h"
#include "app/recording.h"
#include "app/scene_hash.h"
#include "kitchen/container.h"
#include "kitchen/point_info.h"
#include "platform/null/null_platform.h"
#include "fresh_run.h"
#include "scene_driver.h"

namespace {

const char* const kPinnedHash = "2f7ef93c57fd6b25";
const std::string kPlateReplay = std::string(SNACK_SOURCE_DIR) + "/tests/data/replay_level41.txt";

Container* FoodIn(engine::GameObject* tray, const char* slot) {
    engine::GameObject* item = ItemIn(tray ? tray->FindChild(slot) : nullptr);
    return item ? item->GetComponent<Container>() : nullptr;
}

TEST(ReplayScene, TheLevel41RecordingEndsWithAPlateAHotDogAndASausageOnTheGrill) {
    FreshRun run;
    ScopedDataDir data;
    app::Recording rec;
    std::string error;
    ASSERT_TRUE(app::LoadRecording(kPlateReplay, rec, error)) << error;
    ASSERT_EQ(rec.level, 41);

    engine::World world;
    engine::Log::SetEcho(false);
    world.SetScreenSize(rec.width, rec.height);
    scenes::RegisterGameScenes(world);
    ASSERT_TRUE(scenes::StartLevel(world, rec.level));
    engine::NullPlatform platform;
    app::GameLoop loop(world, platform, {true, 0}, [] { return 0.0; });
    loop.Replay(&rec);
    while (loop.Frame()) {
    }

    Container* plate = FoodIn(world.FindWithTag("DisheCollection"), "Point1");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->gameObject().tag, "Plate");
    EXPECT_EQ(plate->GatStateSteak(), 3) << "the steak went on ready";
    EXPECT_TRUE(plate->GatStateSalad());

    Container* roll = FoodIn(world.FindWithTag("RollsCollection"), "Point1");
    ASSERT_NE(roll, nullptr);
    EXPECT_NE(roll->GatStateSausage(), -1);

    engine::GameObject* sausages = world.FindWithTag("SausagesCollection");
    EXPECT_FALSE(sausages->FindChild("Point1")->GetComponent<PointInfo>()->Busy()) << "used";
    EXPECT_TRUE(sausages->FindChild("Point2")->GetComponent<PointInfo>()->Busy()) << "still cooking";
    EXPECT_FALSE(world.FindWithTag("SteakCollection")->FindChild("Point1")->GetComponent<PointInfo>()->Busy());

    // The whole end state, pinned: a change that alters play shows here. When
    // a change is meant to alter play, take the new value from
    // `snackstand --headless --replay tests/data/replay_level41.txt` (it
    // prints the scene hash) and say why in the commit.
    EXPECT_EQ(app::SceneHashText(app::SceneHash(world)), kPinnedHash);
    loop.Finish();
}

}  // namespace
