// Whole days replayed by the game itself: a day played to its goal through the
// pointer is recorded, and its headless replay saves the stars; a day that
// misses the goal saves nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_loop.h"
#include "app/recording.h"
#include "core/game_sattings.h"
#include "customers/people_logic.h"
#include "engine/input_event.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/container.h"
#include "levelflow/game_menu.h"
#include "platform/null/null_platform.h"
#include "progress/account_controller.h"
#include "scenes/scenes.h"
#include "temp_data_dir.h"

namespace {

// A day is played in this process, recorded, and then replayed by the built game in a data folder
// of its own, whose preferences file shows what was saved. Player looks straight into the world to
// decide what to do, but acts only by pushing pointer events and running frames, so the recording
// holds its whole part in the day. The test calls Act until a menu appears and saves the recording
// while the Player is alive. The lost day needs no Player: its recording is written as text with
// frames and no input.
constexpr int kReadyState = 2;  // a grilled ingredient's ready (blinking) state

// Gives the slot's item only when it has exactly one child; a null slot, an empty one and one with
// several children all give null.
engine::GameObject* ItemIn(const engine::GameObject* slot) {
    return slot && slot->children().size() == 1 ? slot->children()[0] : nullptr;
}

// Plays level 1 (plain hot dogs) as a player would, through the game loop, so
// that the loop's recorder writes down every pointer event and frame time.
struct Player {
    engine::NullPlatform platform{1280, 720};
    engine::World world;
    app::Recorder recorder;
    std::unique_ptr<app::GameLoop> loop;
    int serves = 0, moneyTaps = 0;

    Player() {
        app::LoopSettings settings;
        settings.fixedStep = true;
        settings.drawLastFrameOnly = true;
        loop = std::make_unique<app::GameLoop>(world, platform, settings);
        scenes::RegisterGameScenes(world);
        // The recorder is attached before the level starts, so no frame of the day is missed. The
        // level number given here must match the one started below, since the replay starts from
        // what was recorded.
        loop->Record(&recorder, 1);
        scenes::StartLevel(world, 1);
    }
    ~Player() {
        // The loop goes first, while the world, platform and recorder it was given still exist.
        loop.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop->Frame();
    }
    // The middle of what the pointer can hit on the object (its tap area), or its origin.
    engine::Vec2 ScreenOf(const engine::GameObject& o) const {
        // The tap area may be off-centre from the object's origin, so its middle is the surer
        // target: a rectangle at x 10 with width 4 is hit at 12. The scene must have a main
        // camera.
        engine::Vec3 p = o.position();
        if (auto* tap = o.GetComponent<engine::Collider>()) {
            const engine::Rect r = tap->WorldRect();
            p = {r.x + r.width / 2, r.y + r.height / 2, p.z};
        }
        const engine::Vec3 s = world.mainCamera()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    void Pointer(engine::PointerEvent::Kind k, engine::Vec2 p) { platform.Push(engine::InputEvent::MakePointer(k, p)); }
    // Press and release fall in separate frames, so the game sees the button held for one frame in
    // between. A tap takes two frames.
    void Tap(const engine::GameObject& o) {
        const engine::Vec2 p = ScreenOf(o);
        Pointer(engine::PointerEvent::Kind::Move, p);
        Pointer(engine::PointerEvent::Kind::Down, p);
        Frames(1);
        Pointer(engine::PointerEvent::Kind::Up, p);
        Frames(1);
    }
    void Drag(const engine::GameObject& from, const engine::GameObject& to) {
        // Both ends are fixed before the first frame, so a target that moves during the drag is
        // not followed.
        const engine::Vec2 a = ScreenOf(from), b = ScreenOf(to);
        Pointer(engine::PointerEvent::Kind::Move, a);
        Pointer(engine::PointerEvent::Kind::Down, a);
        Frames(1);
        // Eight equal steps, one a frame, make the game see a moving pointer and not a jump. From
        // x 100 to 180 it moves 10 pixels a step and ends exactly on the target; with press and
        // release the drag takes ten frames.
        for (int i = 1; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8;
            Pointer(engine::PointerEvent::Kind::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            Frames(1);
        }
        Pointer(engine::PointerEvent::Kind::Up, b);
        Frames(1);
    }
    // Only children whose names begin with "Point" count as slots. A tray that isn't found gives
    // an empty list.
    std::vector<engine::GameObject*> Slots(const char* trayTag) const {
        std::vector<engine::GameObject*> out;
        if (engine::GameObject* tray = world.FindWithTag(trayTag))
            for (engine::GameObject* c : tray->children())
                if (c->name.rfind("Point", 0) == 0) out.push_back(c);
        return out;
    }

    // One thing a player would do now, or a short wait.
    void Act() {
        // Money comes first, then serving or filling a roll, then restocking, then waiting. Each
        // action returns at once, because the frames it runs may change or remove the objects
        // found before it.
        for (engine::GameObject* money : world.FindObjectsWithTag("Money")) {
            ++moneyTaps;
            Tap(*money);
            return;
        }
        engine::GameObject* waiting = nullptr;
        // The search doesn't stop at a match, so the last customer in this state is the one
        // served.
        for (engine::GameObject* c : world.FindObjectsWithTag("People"))
            if (auto* p = c->GetComponent<PeopleLogic>(); p && p->currentState == StatePeople::White) waiting = c;
        engine::GameObject* sausage = nullptr;
        for (engine::GameObject* slot : Slots("SausagesCollection"))
            if (engine::GameObject* s = ItemIn(slot))
                if (auto* grill = s->GetComponent<ChangeColorObj>(); grill && grill->currentState == kReadyState) sausage = s;
        for (engine::GameObject* slot : Slots("RollsCollection")) {
            engine::GameObject* roll = ItemIn(slot);
            if (!roll) continue;
            auto* food = roll->GetComponent<Container>();
            // A state of -1 marks a roll still without a sausage. A filled roll with nobody
            // waiting is left alone, and the search moves on to the next slot.
            if (food && food->GatStateSausage() != -1) {
                if (waiting) {
                    ++serves;
                    Drag(*roll, *waiting);
                    return;
                }
            } else if (sausage) {
                Drag(*sausage, *roll);
                return;
            }
        }
        for (engine::GameObject* slot : Slots("RollsCollection"))
            if (!ItemIn(slot)) {
                // The tap goes to the tray itself, not to the empty slot. One tap is made, and the
                // next Act looks again.
                Tap(*world.FindWithTag("RollsCollection"));
                return;
            }
        for (engine::GameObject* slot : Slots("SausagesCollection"))
            if (!ItemIn(slot)) {
                Tap(*world.FindWithTag("SausagesCollection"));
                return;
            }
        // Nothing can be done yet, so time passes for the grill and the customers.
        Frames(10);
    }
};

// The value stored under `key` in a preferences file ("key : value : type"
// lines); empty when the key is not there.
std::string ValueOf(const std::string& prefs, const std::string& key) {
    const std::size_t at = prefs.find(key + " : ");
    if (at == std::string::npos) return {};
    // Steps over the key and the three characters of " : ". In "Money : 250 : int" the value
    // starts at 8 and the next separator is at 11, giving "250".
    const std::size_t from = at + key.size() + 3;
    return prefs.substr(from, prefs.find(" : ", from) - from);
}

// Returns the output only, for use in failure messages; whether the replay worked is judged from
// the preferences file. A pipe that can't be opened gives an empty string.
std::string RunReplay(const std::string& recording, const std::string& dataDir) {
    const std::string command = std::string("\"") + SNACK_BINARY + "\" --headless --replay \"" + recording +
                                "\" --data-dir \"" + dataDir + "\" 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, pipe)) out += buf;
        pclose(pipe);
    }
    return out;
}

TEST(DayReplay, AWonDayReplayedHeadlessSavesItsStarsAndALostOneSavesNothing) {
    ScopedDataDir data;
    const std::string won = data.File("won_day.txt");
    {
        Player player;
        const int goal = GameSattings::LevelData().LevelSalesGoal();
        // The cap of 4000 actions turns a day that never ends into a failed check below instead of
        // a hang.
        for (int guard = 0; guard < 4000 && !(GameMenu::Instance && GameMenu::Instance->isShowLevelMenu); ++guard)
            player.Act();
        ASSERT_TRUE(GameMenu::Instance && GameMenu::Instance->isShowLevelMenu) << "the day came to an end";
        ASSERT_EQ(GameMenu::Instance->menuTyte, MenuType::NextLevelMenu)
            << "the player reached the goal of " << goal << "; took " << GameSattings::AccountController()->Mony() << " from " << GameSattings::AccountController()->CustumersCount() << " customers, " << player.serves << " serves, " << player.moneyTaps << " money taps";
        // Two more frames go into the recording, so the replay also runs past the moment the menu
        // appears.
        player.Frames(2);
        std::string why;
        ASSERT_TRUE(player.recorder.Save(won, why)) << why;
    }

    const std::string wonData = data.File("won");
    const std::string out = RunReplay(won, wonData);
    const std::string prefs = ReadAll(wonData + "/PlayerPrefs.txt");
    const std::string levels = ValueOf(prefs, "LevelInfo");
    ASSERT_GE(levels.size(), 3u) << out << prefs;
    // The text holds one character a level, so "30L" means three stars on level 1, level 2 open
    // without stars and level 3 still closed. The first must be a digit, not an L.
    EXPECT_NE(std::string("0123").find(levels[0]), std::string::npos) << levels.substr(0, 8);
    EXPECT_EQ(levels.substr(1, 2), "0L") << "level 2 opens: " << levels.substr(0, 8);
    // The leading "0" makes a missing value read as 0, where std::stoi would throw on an empty
    // string; "0250" still reads as 250.
    EXPECT_GE(std::stoi("0" + ValueOf(prefs, "Money")), GameSattings::getLevelData(1).LevelSalesGoal())
        << "the day's money is added to the total";

    // The same day without a single serve: 125 s of frames and no input.
    const std::string lost = data.File("lost_day.txt");
    {
        std::string text = "snackstand-recording 1\nlevel 1\nscreen 1280 720\n";
        double t = 0;
        // 7500 frames, each with its number, its length and the time reached so far: the second
        // line is "frame 2 0.0166667 0.0333333".
        for (int f = 1; f <= 125 * 60; ++f) {
            t += 1.0 / 60;
            char line[64];
            std::snprintf(line, sizeof line, "frame %d 0.0166667 %.7f\n", f, t);
            text += line;
        }
        WriteAll(lost, text);
    }
    const std::string lostData = data.File("lost");
    const std::string lostOut = RunReplay(lost, lostData);
    const std::string lostPrefs = ReadAll(lostData + "/PlayerPrefs.txt");
    // Shows that the replay did write its preferences; otherwise the empty values accepted below
    // could simply mean that the file is missing.
    EXPECT_NE(lostPrefs.find("OldTime"), std::string::npos) << "the run ended and flushed: " << lostOut;
    const std::string lostLevels = ValueOf(lostPrefs, "LevelInfo");
    // Either nothing was stored, or level 1 has no stars and level 2 is still closed.
    EXPECT_TRUE(lostLevels.empty() || lostLevels.rfind("0L", 0) == 0) << lostLevels.substr(0, 8);
    const std::string lostMoney = ValueOf(lostPrefs, "Money");
    EXPECT_TRUE(lostMoney.empty() || lostMoney == "0") << lostMoney;
}

}  // namespace
