// Recordings that once made the game fail, replayed on a fresh stand. Each
// names what it went through; under AddressSanitizer a write into freed
// memory stops the test.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/game_loop.h"
#include "app/recording.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "fresh_run.h"
#include "kitchen/move_component.h"
#include "platform/null/null_platform.h"
#include "scenes/menu_scene.h"
#include "scenes/scenes.h"
#include "temp_data_dir.h"
#include "tools/monkey/monkey.h"

namespace {

struct Kept {
    const char* file;
    const char* scene;  // where the run ends
    const char* what;
    // An item is held or pressed in the frame its scene goes (so a layout
    // change that makes the recording miss shows).
    bool pressesItemAsSceneGoes = true;
};
void PrintTo(const Kept& k, std::ostream* os) { *os << k.file; }

// An item pressed in the frame a pause-menu button starts a scene load and
// released over the trash in the next one: the item went with the old scene
// before its parent, and the parent's removal wrote into it.
constexpr Kept kKept[] = {
    {"regress_retry_click_then_trash.txt", scenes::kGameplay, "level 1: a roll, Retry"},
    {"regress_menu_click_then_trash.txt", scenes::kMenu, "level 1: a roll, Menu"},
    {"regress_level43_retry_salad_trash.txt", scenes::kGameplay, "level 43: a salad leaf, Retry"},
    // A second press before the first one's release: the first object stayed
    // pressed and the GUI took the second press's release.
    {"regress_level40_press_without_release.txt", scenes::kGameplay, "level 40: a press, another press, a release",
     false},
    // The shop opened while a sausage was held: its release, during the shop, was not heard.
    {"regress_level16_shop_opened_while_holding.txt", scenes::kGameplay, "level 16: the shop, a sausage", false},
};

class RegressionReplays : public ::testing::TestWithParam<Kept> {};

TEST_P(RegressionReplays, PlaysToItsEndOnAFreshStand) {
    const Kept& k = GetParam();
    app::Recording rec;
    std::string error;
    ASSERT_TRUE(app::LoadRecording(std::string(SNACK_SOURCE_DIR) + "/tests/data/" + k.file, rec, error)) << error;
    FreshRun run;
    ScopedDataDir data;
    GeneratePeople::seedOverride = rec.seed;
    {
        engine::Log::SetEcho(false);
        engine::World world;
        engine::NullPlatform platform(rec.width, rec.height);
        scenes::RegisterGameScenes(world);
        app::GameLoop loop(world, platform, {true, 0}, [] { return 0.0; });
        loop.Replay(&rec);
        ASSERT_TRUE(scenes::StartLevel(world, rec.level));
        bool pressedAsSceneWent = false;
        for (;;) {
            // Is an item held, or does a press of this frame land on one (not on a button)?
            const auto frame = loop.framesRun() + 1;
            bool pressesItem = world.pressed() && world.pressed()->GetComponent<MoveComponent>();
            for (const app::RecordedEvent& e : rec.events)
                if (e.frame == frame && e.kind == engine::InputEvent::Kind::Pointer &&
                    e.pointer.kind == engine::PointerEvent::Kind::Down && !world.gui().OverButton(e.pointer.screen))
                    if (engine::GameObject* hit = world.HitTest(e.pointer.screen))
                        pressesItem = pressesItem || hit->GetComponent<MoveComponent>() != nullptr;
            const engine::ObjRef before = world.mainCamera()->gameObject().ref();
            if (!loop.Frame()) break;
            if (pressesItem && !(world.mainCamera()->gameObject().ref() == before)) pressedAsSceneWent = true;
        }
        EXPECT_EQ(pressedAsSceneWent, k.pressesItemAsSceneGoes) << k.what;
        EXPECT_EQ(loop.framesRun(), rec.frames.size()) << k.what;
        EXPECT_EQ(world.ActiveScene(), k.scene) << k.what;
        // Nothing is held after the last release.
        EXPECT_FALSE(world.pointerHeld()) << k.what;
        for (engine::GameObject* o : world.Objects())
            if (auto* m = o->GetComponent<MoveComponent>()) {
                EXPECT_FALSE(m->ClickDown) << o->name;
            }
        loop.Finish();
    }
    GeneratePeople::seedOverride.reset();
    // And once more under the monkey's checks, after every frame.
    ScopedDataDir checked;
    const monkey::RunOutcome out = monkey::Replay(rec, checked.dir);
    EXPECT_FALSE(out.problem) << out.problem->detail << " at frame " << out.problem->frame;
    EXPECT_EQ(out.endScene, k.scene);
}

INSTANTIATE_TEST_SUITE_P(Kept, RegressionReplays, ::testing::ValuesIn(kKept),
                         [](const ::testing::TestParamInfo<Kept>& k) {
                             std::string name;
                             for (const char* c = k.param.file; *c && *c != '.'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
