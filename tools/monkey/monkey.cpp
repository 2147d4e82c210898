/*
 * Plays the game headless with seeded random input, checks its rules after each frame, and cuts a
 * failing recording down. Play starts with an empty recording and lets a Player add one frame of
 * input and time just before Run steps the game loop, which reads that same recording. Around each
 * step Invariants looks at the input first and at the world afterwards, and the first problem ends
 * the run. Replay sends a finished recording through the same Run, while Minimise touches no game
 * and judges its candidates only by the callback it is given. The game keeps its state in statics,
 * so runs must follow one another in a process, each wrapped in a FreshGame.
 */
#include "tools/monkey/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/game_loop.h"
#include "app/scene_hash.h"
#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "customers/people_logic.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/storage.h"
#include "kitchen/move_component.h"
#include "levelflow/results.h"
#include "menus/start_menu.h"
#include "platform/null/null_platform.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "progress/prefs_file.h"
#include "scenes/run_reset.h"
#include "scenes/scenes.h"
#include "tests/day_bot.h"

namespace monkey {

using engine::InputEvent;
using engine::PointerEvent;
using engine::Vec2;

// ---------------------------------------------------------------------------
// Invariants

void Invariants::Fail(std::string kind, std::string detail, std::uint32_t frame) {
    if (problem_) return;  // the first one counts
    problem_ = Problem{std::move(kind), std::move(detail), frame};
}

// Takes the last press or release of the frame and ignores moves. released_ carries over to later
// frames until the next Down, so the checks on followed and pressed objects go on through frames
// without input.
void Invariants::BeforeFrame(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::Pointer) {
            if (e.pointer.kind == PointerEvent::Kind::Up) released_ = true;
            if (e.pointer.kind == PointerEvent::Kind::Down) released_ = false;
        }
        // Losing focus and getting it back are both Pause events, told apart by their on/off
        // value, so either one makes the files due.
        if (e.kind == InputEvent::Kind::Pause) saveDue_ = true;
    }
}

void Invariants::CheckSavedFiles(std::uint32_t frame) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception from the constructor.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp.") != std::string::npos)
            Fail("invariant", "a half-written file stays in the data folder: " + name, frame);
    }
    const std::string prefsPath = dataDir_ + "/PlayerPrefs.txt";
    // A missing file is no problem, since a run may not have saved yet. Only a file that exists
    // must load.
    if (std::filesystem::exists(prefsPath, ec)) {
        PrefsFile prefs(prefsPath);
        if (prefs.State() != PrefsFile::LoadState::Loaded)
            Fail("invariant", "the saved PlayerPrefs.txt does not load: " + prefs.LoadError(), frame);
    }
    const std::string backupPath = dataDir_ + "/EngineStore.txt";
    engine::ReadResult backup = engine::Storage::ReadFile(backupPath);
    if (backup.ok()) {
        // The parsed store itself is dropped. What counts is a warning in the log that contains
        // this origin text, so the text must stay distinctive, and FreshGame clears the log so
        // that an earlier run's warning cannot match.
        const std::string origin = "monkey check of " + backupPath;
        engine::KeyValueStore::Deserialize(backup.data, origin);
        if (engine::Log::Contains(engine::LogLevel::Warning, origin))
            Fail("invariant", "the saved EngineStore.txt does not load cleanly", frame);
    }
}

// Must run once after each frame, because it compares with the values the previous call kept. The
// scene change is worked out before the pointer and stuck checks, which depend on it.
void Invariants::AfterFrame(engine::World& world, std::uint32_t frame) {
    // Currencies: never below zero, never less unless something was bought.
    if (Parser::Money < 0 || Parser::Lieks < 0 || Parser::Rubyne < 0 || Parser::Energy < 0)
        Fail("invariant",
             "a currency is negative: money " + std::to_string(Parser::Money) + ", likes " +
                 std::to_string(Parser::Lieks) + ", rubies " + std::to_string(Parser::Rubyne) + ", energy " +
                 std::to_string(Parser::Energy),
             frame);
    // A changed ShopInfo excuses a drop in this frame only. Money going from 500 to 300 passes if
    // an entry of ShopInfo changed in the same frame, and fails otherwise. Energy is tested for
    // its sign but not for going down.
    const bool bought = !first_ && Parser::ShopInfo != bought_;
    if (!first_ && !bought && (Parser::Money < money_ || Parser::Lieks < likes_ || Parser::Rubyne < rubies_))
        Fail("invariant",
             "a currency went down without a purchase: money " + std::to_string(money_) + " -> " +
                 std::to_string(Parser::Money) + ", likes " + std::to_string(likes_) + " -> " +
                 std::to_string(Parser::Lieks) + ", rubies " + std::to_string(rubies_) + " -> " +
                 std::to_string(Parser::Rubyne),
             frame);
    money_ = Parser::Money;
    likes_ = Parser::Lieks;
    rubies_ = Parser::Rubyne;
    bought_ = Parser::ShopInfo;
    if (const AccountController* account = GameSattings::AccountController(); account && account->Mony() < 0)
        Fail("invariant", "the day's money is negative: " + std::to_string(account->Mony()), frame);

    // A new main camera: a scene was loaded this frame.
    engine::Camera* cam = world.mainCamera();
    // Compares object references, with an empty one standing for no camera. camera_ starts empty,
    // so the camera of the level's first scene counts as a load on the first frame and gives
    // scenesLoaded_ and levelsStarted_ their first count.
    const engine::ObjRef camRef = cam ? cam->gameObject().ref() : engine::ObjRef{};
    const bool loaded = !(camRef == camera_);
    if (loaded) {
        camera_ = camRef;
        ++scenesLoaded_;
        // Both stuck limits are measured from here, one on scaled and one on real time. Each scene
        // load restarts them, and the real one still runs while the game's time scale is zero.
        loadedAtTime_ = world.clock().time;
        loadedAtReal_ = world.clock().RealtimeSinceStartup();
        if (std::getenv("MONKEY_TRACE"))
            std::fprintf(stderr, "frame %u: scene %s level %d, time %.1f\n", frame, world.ActiveScene().c_str(),
                         GameSattings::Level(), world.clock().time);
        if (world.ActiveScene() == scenes::kGameplay) {
            ++levelsStarted_;
            level_ = GameSattings::Level();
        }
    }

    if (const NumberController* board = world.FindObjectOfType<NumberController>()) {
        // The board stays up for many frames. Remembering its reference counts the won day once,
        // and a new board counts as the next day.
        if (!(board->gameObject().ref() == results_)) {
            results_ = board->gameObject().ref();
            ++daysWon_;
        }
    }

    // Nothing follows the pointer once it was let go, or once its scene went
    // (a load runs at the end of a frame, after the frame's input: nothing of
    // the new scene can have been pressed yet; the level's first scene is
    // there before the first frame).
    const bool sceneWent = loaded && !first_;
    if (released_ || sceneWent) {
        for (engine::GameObject* o : world.Objects()) {
            // An object already marked for destruction can still be in the list, and what it holds
            // no longer matters.
            if (o->isDestroying()) continue;
            if (const auto* m = o->GetComponent<MoveComponent>(); m && m->ClickDown)
                Fail("invariant",
                     std::string(sceneWent && !released_ ? "after a scene load " : "after a release ") + "\"" + o->name +
                         "\" still follows the pointer",
                     frame);
        }
        if (released_ && world.pressed())
            Fail("invariant", "after a release \"" + world.pressed()->name + "\" is still pressed", frame);
    }

    // The customers at once.
    if (!GeneratePeople::allCastumers && GeneratePeople::customersAtOnce > GeneratePeople::newMaxCustomersAtOnce)
        Fail("invariant",
             std::to_string(GeneratePeople::customersAtOnce) + " customers at once, over the limit of " +
                 std::to_string(GeneratePeople::newMaxCustomersAtOnce),
             frame);

    // Stuck: a day that never ends (it ends by itself, whatever the player
    // does, and its board's buttons are checked by the player). The menus
    // wait for the player, so only their buttons are checked there.
    if (world.ActiveScene() == scenes::kGameplay &&
        (world.clock().time - loadedAtTime_ > kStuckGameSeconds ||
         world.clock().RealtimeSinceStartup() - loadedAtReal_ > kStuckRealSeconds))
        Fail("stuck",
             "no scene change for " + std::to_string(static_cast<int>(world.clock().time - loadedAtTime_)) +
                 " s of game time in scene \"" + world.ActiveScene() + "\" (level " + std::to_string(level_) + ")",
             frame);

    // Reading the files each frame would be slow, so quiet stretches are checked every 600 frames:
    // after a check at frame 40 the next comes at 640 at the latest. Frames only count up, so the
    // unsigned difference does not wrap.
    if (saveDue_ || loaded || frame - lastFileCheck_ >= 600) {
        lastFileCheck_ = frame;
        CheckSavedFiles(frame);
    }
    saveDue_ = false;
    // Cleared last, since the currency and pointer checks above still need to know that this was
    // the first frame.
    first_ = false;
}

// ---------------------------------------------------------------------------
// Player

namespace {

InputEvent Pointer(PointerEvent::Kind k, Vec2 at) { return InputEvent::MakePointer(k, at); }

// Odd screens: a pixel, a line, upright, very wide, and the usual ones.
constexpr int kScreens[][2] = {{1, 1},     {16384, 1},  {1, 16384}, {720, 1280}, {1080, 2340}, {2520, 1080},
                               {1280, 548}, {1280, 634}, {2340, 1080}, {1024, 768}, {1280, 720}, {1920, 1080}};

}  // namespace

// Level and seed fill separate halves of the 64-bit seed, so two different pairs never start
// alike: level 3 with seed 7 gives 3 * 2^32 + 7 = 12884901895. Every choice of the player draws
// from this one generator, so adding, dropping or reordering a draw changes what a given seed
// plays.
Player::Player(int level, std::uint32_t seed)
    : random_((static_cast<std::uint64_t>(static_cast<std::uint32_t>(level)) << 32) | seed) {
    // Two players in three are calm.
    calm_ = random_.Next(3) != 0;
}

// Defined here because the header only declares DayBot, and destroying the unique_ptr needs the
// complete type.
Player::~Player() = default;

// Out of a hundred frames about 60 have the fixed step, 3 take no time, 3 a full second, 14 a
// tenth, 12 between 0.25 and 0.74 seconds, and 8 anything from 0 to 1. The zero and the long steps
// try code that divides by the frame time or expects small ones.
float Player::FrameTime() {
    const int r = random_.Next(100);
    if (r < 60) return app::kFixedFrameTime;
    if (r < 63) return 0.0f;
    if (r < 66) return 1.0f;
    if (r < 80) return 0.1f;
    if (r < 92) return 0.25f + static_cast<float>(random_.Next(50)) / 100.0f;
    return static_cast<float>(random_.Next(1001)) / 1000.0f;
}

// Fills targets_ in two parts: buttons at [0, buttons_), colliders from buttons_ on. Plan picks by
// index range, so no button may be added after buttons_ is set.
void Player::FindTargets(const engine::World& world) {
    targets_.clear();
    // The buttons of the last GUI pass: every quad whose middle takes a press.
    const engine::Gui& gui = world.gui();
    for (std::size_t i = 0; i < gui.quadCount(); ++i) {
        const engine::Rect r = gui.quads()[i].rect;
        const Vec2 mid{r.x + r.width / 2, r.y + r.height / 2};
        // A label or picture lying over a button passes this test as well as the button's own
        // quad. Quads with equal rectangles are merged below, so that a button drawn in several
        // layers is not picked more often.
        if (!gui.OverButton(mid)) continue;
        bool seen = false;
        for (const Target& t : targets_) seen = seen || (t.button && t.rect == r);
        if (!seen) targets_.push_back({mid, true, r});
    }
    buttons_ = targets_.size();
    // Every collider the pointer can reach, through the camera drawn on top
    // that takes events for its layer. The start menu's Exit and the rate
    // window's Exit end the game: a run leaves them alone, so it lasts its frames.
    const StartMenu* start = world.FindObjectOfType<StartMenu>();
    const engine::GameObject* exitButton = start ? start->ExitBtnGO.get() : nullptr;
    const std::vector<engine::Camera*>& cams = world.CamerasByDepth();
    for (const engine::Collider* col : world.Colliders()) {
        const engine::GameObject& o = col->gameObject();
        if (!col->enabled || o.isDestroying() || !o.activeInHierarchy()) continue;
        if ((exitButton && o.IsChildOf(exitButton)) || o.GetComponent<EstimateclosEBtn>()) continue;
        // Masking keeps the shift below 32, where shifting a 32-bit value further would be
        // undefined.
        const std::uint32_t bit = 1u << (o.layer & 31);
        // The list is ordered by depth, so walking it backwards meets the topmost camera first.
        // The search stops at the first camera that both draws the layer and takes its events,
        // even if the collider is off its screen.
        for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
            const engine::Camera& c = **it;
            if (!(c.cullingMask & c.eventMask & bit)) continue;
            const engine::Rect wr = col->WorldRect();
            // The middle and one corner are projected, and their distance gives half the size on
            // the screen. A middle at 640,360 with a corner at 600,330 gives halves of 40 and 30,
            // so a rectangle at 600,330 of 80 x 60. The absolute values make it independent of
            // which way the axes run.
            const engine::Vec3 p = c.WorldToScreenPoint({wr.x + wr.width / 2, wr.y + wr.height / 2, o.position().z});
            const engine::Vec3 corner = c.WorldToScreenPoint({wr.x, wr.y, o.position().z});
            const float hw = std::abs(p.x - corner.x), hh = std::abs(p.y - corner.y);
            // Only what a person can reach: its middle on the screen.
            if (p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(world.screenWidth()) &&
                p.y < static_cast<float>(world.screenHeight()))
                targets_.push_back({{p.x, p.y}, false, {p.x - hw, p.y - hh, 2 * hw, 2 * hh}});
            break;
        }
    }
}

// Returns t.at itself for the middle, unchanged, because Plan recognises a clean tap by comparing
// the two exactly.
Vec2 Player::Near(const Target& t) {
    // Mostly the middle, else anywhere on the target.
    if (random_.Next(3) != 0 || t.rect.width <= 1 || t.rect.height <= 1) return t.at;
    // A draw of 500 on a target at x 100 and 50 wide gives x 125. The factor stays below 1, so the
    // far edge is not reached.
    return {t.rect.x + static_cast<float>(random_.Next(1000)) / 1000.0f * t.rect.width,
            t.rect.y + static_cast<float>(random_.Next(1000)) / 1000.0f * t.rect.height};
}

Vec2 Player::AnyPoint(const engine::World& world) {
    // Three points in twenty lie off the screen or at extreme values, the rest on it. The braces
    // in the returns evaluate their draws from left to right, which keeps x and y the same for a
    // seed.
    const int r = random_.Next(20);
    if (r == 0) return {-1e6f, static_cast<float>(random_.Next(-100000, 100000))};
    if (r == 1) return {1e9f, -1e9f};
    if (r == 2) return {static_cast<float>(random_.Next(-50, 50)), static_cast<float>(world.screenHeight() + random_.Next(200))};
    // The lower bound of 1 keeps the range for Next valid if a side of the screen is zero.
    return {static_cast<float>(random_.Next(std::max(1, world.screenWidth()))),
            static_cast<float>(random_.Next(std::max(1, world.screenHeight())))};
}

// Folds what the GUI shows into one number, where the order of the quads matters too. Texture
// addresses go in, so a signature can only be compared with another from the same run and must not
// be stored in a recording.
std::uint64_t Player::GuiSignature(const engine::World& world) const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const engine::Gui& gui = world.gui();
    mix(gui.quadCount());
    for (std::size_t i = 0; i < gui.quadCount(); ++i) {
        const engine::Gui::Quad& q = gui.quads()[i];
        mix(reinterpret_cast<std::uintptr_t>(q.texture));
        // Positions count in quarter pixels, so tiny shifts mostly do not look like a change: 10.1
        // and 10.2 both give 40, 10.3 gives 41. The step through a signed integer is needed
        // because converting a negative float straight to an unsigned type is undefined.
        mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(q.rect.x * 4)));
        mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(q.rect.y * 4)));
        for (char c : q.name) mix(static_cast<unsigned char>(c));
    }
    // Lets a change of the world's generation count even if the drawn quads are the same as
    // before.
    mix(world.generation());
    return h;
}

// Replaces the queue with one whole gesture, so it may only be called once the previous one has
// been played out. FindTargets runs first, since the gestures aim at what is there now.
void Player::Plan(const engine::World& world) {
    queue_.clear();
    next_ = 0;
    FindTargets(world);
    const int r = random_.Next(100);
    // Buttons when wanted, else colliders (or anything when there are none).
    auto pickTarget = [&](bool preferButton) -> const Target* {
        // With 2 buttons among 5 targets, a wanted button has index 0 or 1 and a collider 2 to 4.
        // The last return is reached when there are only buttons and a collider was asked for. The
        // pointer is good until targets_ is filled again, and null sends the callers to AnyPoint.
        if (targets_.empty()) return nullptr;
        if (preferButton && buttons_ > 0) return &targets_[random_.Next(static_cast<int>(buttons_))];
        if (targets_.size() > buttons_)
            return &targets_[buttons_ + random_.Next(static_cast<int>(targets_.size() - buttons_))];
        return &targets_[random_.Next(static_cast<int>(targets_.size()))];
    };
    // A lone button (the pause button) now and then; the buttons of an open
    // board or menu often.
    const bool wantButton =
        buttons_ > 0 && random_.Next(1000) < (buttons_ > 1 ? (calm_ ? 600 : 450) : (calm_ ? 3 : 150));
    if (calm_) {
        // Calm: a paused game with a window open is mostly closed with the
        // back key, and keys, resizes and pauses are rare, so days run out.
        if (buttons_ > 1 && world.clock().timeScale == 0 && random_.Next(10) < 8) {
            queue_.push_back({{InputEvent::MakeKey(engine::KeyCode::Back, true)}, 1});
            queue_.push_back({{InputEvent::MakeKey(engine::KeyCode::Back, false)}, 5});
            return;
        }
        // These 18 of 100 draws are the stray presses, keys, resizes and pauses below. A calm
        // player turns 19 in 20 of them into a wait of 5 to 34 frames, which leaves about 1 plan
        // in 110.
        if (r >= 66 && r < 84 && random_.Next(20) != 0) {
            queue_.push_back({{}, 5 + random_.Next(30)});
            return;
        }
    }

    if (r < 30) {  // a tap on something
        const Target* t = pickTarget(wantButton);
        const Vec2 at = t ? Near(*t) : AnyPoint(world);
        // The move comes before the press in the same frame, so that the pointer is already there
        // when it goes down.
        queue_.push_back({{Pointer(PointerEvent::Kind::Move, at), Pointer(PointerEvent::Kind::Down, at)}, random_.Next(3)});
        queue_.push_back({{Pointer(PointerEvent::Kind::Up, at)}, random_.Next(4)});
        // Only one tap is followed at a time, and only a tap on a button's exact middle. The
        // signature is taken now, before the press is played, so that it shows the GUI the tap has
        // yet to change.
        if (t && t->button && !tapped_ && at.x == t->at.x && at.y == t->at.y) {
            tapped_ = t->rect;
            tappedSignature_ = GuiSignature(world);
            tappedScene_ = world.ActiveScene();
            checkIn_ = -2;  // armed once the release went out
        }
    } else if (r < 60) {  // a drag from one thing to another
        const Target* from = pickTarget(false);
        const Target* to = pickTarget(wantButton);
        const Vec2 a = from ? Near(*from) : AnyPoint(world);
        const Vec2 b = to ? Near(*to) : AnyPoint(world);
        queue_.push_back({{Pointer(PointerEvent::Kind::Move, a), Pointer(PointerEvent::Kind::Down, a)}, random_.Next(2)});
        const int steps = 1 + random_.Next(12);
        for (int i = 1; i <= steps; ++i) {
            // k ends at 1, so the last move reaches the place of the release. With 4 steps from x
            // 100 to 300 the moves go to 150, 200, 250 and 300.
            const float k = static_cast<float>(i) / static_cast<float>(steps);
            queue_.push_back({{Pointer(PointerEvent::Kind::Move, {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k})},
                              random_.Next(2)});
        }
        queue_.push_back({{Pointer(PointerEvent::Kind::Up, b)}, random_.Next(3)});
    } else if (r < 66) {  // several presses and releases in one frame
        const Target* t = pickTarget(wantButton);
        const Target* u = pickTarget(false);
        const Vec2 a = t ? Near(*t) : AnyPoint(world), b = u ? Near(*u) : AnyPoint(world);
        // The frame ends on a press, so Invariants treats the pointer as down, although a release
        // came before it in the same frame.
        queue_.push_back({{Pointer(PointerEvent::Kind::Down, a), Pointer(PointerEvent::Kind::Up, a),
                           Pointer(PointerEvent::Kind::Down, b)},
                          0});
        queue_.push_back({{Pointer(PointerEvent::Kind::Up, random_.Next(2) ? b : AnyPoint(world))}, random_.Next(3)});
    } else if (r < 70) {  // a release without a press, a press without a release
        Step s;
        s.events.push_back(Pointer(random_.Next(2) ? PointerEvent::Kind::Up : PointerEvent::Kind::Down, AnyPoint(world)));
        s.wait = random_.Next(5);
        queue_.push_back(s);
    } else if (r < 75) {  // Escape or a phone's back button
        queue_.push_back({{InputEvent::MakeKey(engine::KeyCode::Back, true)}, random_.Next(2)});
        queue_.push_back({{InputEvent::MakeKey(engine::KeyCode::Back, false)}, random_.Next(5)});
    } else if (r < 78) {  // another screen shape, and later back to a usual one
        const auto& s = kScreens[random_.Next(static_cast<int>(std::size(kScreens)))];
        queue_.push_back({{InputEvent::MakeResize(s[0], s[1])}, random_.Next(30)});
        resized_ = true;
    } else if (r < 81 && resized_) {
        // Reached only after a resize. Otherwise draws of 78 to 80 fall to the pause branch, which
        // then gets 6 draws in 100 instead of 3.
        queue_.push_back({{InputEvent::MakeResize(1280, 720)}, random_.Next(5)});
        resized_ = false;
    } else if (r < 84) {  // focus lost and back, or minimised and shown again
        const bool minimise = random_.Next(2) == 0;
        Step off;
        if (minimise) off.events.push_back(InputEvent::MakeSwitch(InputEvent::Kind::Minimise, true));
        // The Pause event goes out with or without the minimising, and it is what makes Invariants
        // check the saved files in that frame.
        off.events.push_back(InputEvent::MakeSwitch(InputEvent::Kind::Pause, true));
        off.wait = random_.Next(60);
        queue_.push_back(off);
        Step on;
        if (minimise) on.events.push_back(InputEvent::MakeSwitch(InputEvent::Kind::Minimise, false));
        on.events.push_back(InputEvent::MakeSwitch(InputEvent::Kind::Pause, false));
        on.wait = random_.Next(5);
        queue_.push_back(on);
    } else {  // let the day go on
        queue_.push_back({{}, 5 + random_.Next(60)});
    }
}

// Decides in a fixed order: a bot turn under way, then the wait after a step, then perhaps a new
// bot turn, then the next step of the queue. A bot turn can begin only when the queue is played
// out and its last wait is over, so it does not cut a gesture in half.
void Player::Next(engine::World& world, std::vector<InputEvent>& events, float& dt) {
    events.clear();
    if (botFrames_ > 0) {
        --botFrames_;
        // Built on the first bot turn and kept for later ones. It gets the world only here, so
        // each later call must pass the same world.
        if (!bot_) bot_ = std::make_unique<DayBot>(world, botPad_);
        // Without a main camera the bot skips the frame, but the frame still counts towards its
        // turn.
        if (world.mainCamera()) bot_->BeforeFrame();
        botPad_.PollEvents(events);
        dt = random_.Next(10) < 7 ? app::kFixedFrameTime : 0.1f;
        return;
    }
    dt = FrameTime();
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // At the end of a gesture in the gameplay scene, a calm player hands over to the bot three
    // times in four, for 100 to 599 frames. The current frame passes without input and the turn
    // starts with the next one.
    if (next_ >= queue_.size() && calm_ && world.ActiveScene() == scenes::kGameplay && random_.Next(4) != 0) {
        botFrames_ = 100 + random_.Next(500);
        queue_.clear();
        next_ = 0;
        return;
    }
    if (next_ >= queue_.size()) Plan(world);
    if (next_ >= queue_.size()) return;
    const Step& s = queue_[next_++];
    events = s.events;
    // A wait of n gives n frames without input before the next step. For a tap with waits 1 and 2,
    // a press in frame 10 is followed by the release in frame 12 and the next gesture in frame 15.
    wait_ = s.wait;
    // A tap is the whole queue, so its release is out exactly when the queue is used up. Starting
    // the count at the press would include the time the button was held.
    if (checkIn_ == -2 && next_ >= queue_.size()) checkIn_ = 30;  // the tap's release went out
}

std::optional<Problem> Player::CheckButtons(const engine::World& world, std::uint32_t frame) {
    if (!tapped_ || checkIn_ < 0) return std::nullopt;
    // The first count happens after the release's own frame, so a release in frame 100 is judged
    // after frame 129. The player goes on with other gestures meanwhile, and a GUI change they
    // cause also clears the tap.
    if (--checkIn_ > 0) return std::nullopt;
    const engine::Rect rect = *tapped_;
    tapped_.reset();
    checkIn_ = -1;
    // Is the same button still there, with nothing changed?
    bool still = false;
    const engine::Gui& gui = world.gui();
    for (std::size_t i = 0; i < gui.quadCount(); ++i) still = still || gui.quads()[i].rect == rect;
    if (!still || world.ActiveScene() != tappedScene_ || GuiSignature(world) != tappedSignature_) {
        // One visible change starts the count over. It runs over the followed taps whichever
        // button they hit, so three in a row may be on different buttons.
        deadTaps_ = 0;
        return std::nullopt;
    }
    if (++deadTaps_ < 3) return std::nullopt;
    char buf[160];
    std::snprintf(buf, sizeof buf, "a button at %.0f,%.0f (%.0f x %.0f) in scene \"%s\" did nothing, three taps running",
                  static_cast<double>(rect.x), static_cast<double>(rect.y), static_cast<double>(rect.width),
                  static_cast<double>(rect.height), world.ActiveScene().c_str());
    return Problem{"stuck", buf, frame};
}

// ---------------------------------------------------------------------------
// Recording lines

std::string HeaderLines(const app::Recording& recording) {
    // One empty frame is added because its line marks where the header ends. The cut keeps the
    // newline before that line, so the frame lines can be appended directly.
    app::Recording one;
    one.level = recording.level;
    one.seed = recording.seed;
    one.width = recording.width;
    one.height = recording.height;
    one.frames.assign(1, app::RecordedFrame{});
    const std::string text = app::WriteRecording(one);
    return text.substr(0, text.find("\nframe 1 ") + 1);
}

std::string FrameLines(const app::Recording& recording, std::uint32_t frame) {
    // WriteRecording's lines for this frame alone: the frame's line is the
    // only one of a one-frame recording, renumbered, and so are its events.
    app::Recording one;
    one.width = recording.width;
    one.height = recording.height;
    // Frames are numbered from 1, so `frame` must lie between 1 and the number of recorded frames.
    one.frames.push_back(recording.frames[frame - 1]);
    // The binary search needs the events sorted by frame, which Play ensures by appending them as
    // it goes. It saves walking a long recording again for each new frame.
    auto first = std::lower_bound(recording.events.begin(), recording.events.end(), frame,
                                  [](const app::RecordedEvent& e, std::uint32_t f) { return e.frame < f; });
    for (auto it = first; it != recording.events.end() && it->frame == frame; ++it) {
        one.events.push_back(*it);
        one.events.back().frame = 1;
    }
    std::string text = app::WriteRecording(one);
    // Drops the header, which is why level and seed can stay at their defaults here.
    text.erase(0, text.find("\nframe 1 ") + 1);
    // Every line now reads "<word> 1 ..."; put the frame's own number in.
    const std::string number = std::to_string(frame);
    std::string out;
    out.reserve(text.size() + 16 * (one.events.size() + 1));
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const std::string_view line(text.data() + pos, end - pos);
        const std::size_t space = line.find(' ');
        // The word and its space are kept, and space + 2 steps over the single digit 1. For frame
        // 250 "frame 1 ..." becomes "frame 250 ...". This works only because each event was set to
        // frame 1 above, and it counts on each line ending with a newline.
        out.append(line.substr(0, space + 1));
        out += number;
        out.append(line.substr(space + 2));
        out += '\n';
        pos = end + 1;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Runs

namespace {

// A fresh run: every static of the game at its start, saved files in `dataDir`.
struct FreshGame {
    explicit FreshGame(const std::string& dataDir) {
        // The shared store is reset after the data folder is set, here and in the destructor, so
        // that no store from the folder before stays in use.
        scenes::ResetRun();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Storage::SetDataDir(dataDir);
        engine::KeyValueStore::ResetShared();
    }
    ~FreshGame() {
        // Run sets this static for its own seed. Clearing it here covers its early return as well,
        // so the seed does not reach whatever runs next.
        GeneratePeople::seedOverride.reset();
        scenes::ResetRun();
        engine::Storage::SetDataDir("");
        engine::KeyValueStore::ResetShared();
    }
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;
};

// Runs the game on `rec`, which `extend` (when given) grows by one frame
// before each step; without it the recording is played as it is.
RunOutcome Run(app::Recording& rec, const std::string& dataDir,
               const std::function<bool(engine::World&, std::uint32_t)>& extend,
               const std::function<std::optional<Problem>(const engine::World&, std::uint32_t)>& afterFrame) {
    RunOutcome out;
    // Declared outside the inner block, so the world, platform and loop are gone before its
    // destructor resets the statics.
    FreshGame fresh(dataDir);
    // Set after FreshGame, so that its reset cannot undo it.
    GeneratePeople::seedOverride = rec.seed;
    {
        engine::World world;
        engine::NullPlatform platform(rec.width, rec.height);
        scenes::RegisterGameScenes(world);
        // The clock given to the loop stands still, so wall time cannot enter the run through it
        // and make a replay differ.
        app::GameLoop loop(world, platform, {true, 0}, [] { return 0.0; });
        loop.quitHook = [] { Parser::Flush(); };
        // The loop keeps a pointer to the recording, which `extend` goes on growing. The object
        // must therefore stay in place until the loop is gone, though its vectors may reallocate.
        loop.Replay(&rec);
        Invariants checks(dataDir);
        if (!scenes::StartLevel(world, rec.level)) {
            out.problem = Problem{"start", "level " + std::to_string(rec.level) + " does not start", 0};
            return out;
        }
        std::vector<InputEvent> events;
        std::size_t nextEvent = 0;
        for (std::uint32_t frame = 1;; ++frame) {
            // `extend` comes before the size test, because it adds the very frame that is tested
            // for. In a replay the size test alone ends the run.
            if (extend && !extend(world, frame)) break;
            if (frame > rec.frames.size()) break;
            // These copies are only for the checks, as the loop takes its input from the recording
            // itself.
            events.clear();
            while (nextEvent < rec.events.size() && rec.events[nextEvent].frame < frame) ++nextEvent;
            for (std::size_t i = nextEvent; i < rec.events.size() && rec.events[i].frame == frame; ++i)
                events.push_back(rec.events[i]);
            checks.BeforeFrame(events);
            if (!loop.Frame()) break;
            checks.AfterFrame(world, frame);
            // The invariants go first, and the button check is asked only when they found nothing,
            // so a frame reports one problem.
            if (!checks.problem() && afterFrame)
                if (std::optional<Problem> p = afterFrame(world, frame)) {
                    out.problem = p;
                    break;
                }
            if (checks.problem()) {
                out.problem = checks.problem();
                break;
            }
        }
        out.framesRun = loop.framesRun();
        out.quit = world.quitRequested() || loop.closed();
        // Finish comes before the last file check, because closing the game may still write. A
        // problem found earlier is kept and skips that check.
        loop.Finish();
        if (!out.problem) {
            checks.AtEnd(out.framesRun);  // the files written at the end
            out.problem = checks.problem();
        }
        out.scenesLoaded = checks.scenesLoaded();
        out.levelsStarted = checks.levelsStarted();
        out.daysWon = checks.daysWon();
        out.endScene = world.ActiveScene();
        // Taken while the world still exists, so that a run and its replay can be compared by the
        // text.
        out.sceneHash = app::SceneHashText(app::SceneHash(world));
    }
    return out;
}

}  // namespace

RunOutcome Play(int level, std::uint32_t seed, std::uint32_t frames, const std::string& dataDir,
                const FrameSink& sink) {
    app::Recording rec;
    rec.level = level;
    rec.seed = seed;
    rec.width = 1280;
    rec.height = 720;
    Player player(level, seed);
    std::vector<InputEvent> events;
    double realtime = 0;
    if (sink) sink(HeaderLines(rec));
    auto extend = [&](engine::World& world, std::uint32_t frame) {
        if (frame > frames) return false;
        float dt = 0;
        player.Next(world, events, dt);
        // Appending in frame order keeps the events sorted, which Run and FrameLines both depend
        // on.
        for (const InputEvent& e : events) rec.events.emplace_back(frame, e);
        realtime += dt;
        // Each frame stores its own time and the running sum. The frame must be in the recording
        // before the sink writes it and before the loop steps it.
        rec.frames.push_back({dt, realtime});
        if (sink) sink(FrameLines(rec, frame));
        return true;
    };
    auto afterFrame = [&](const engine::World& world, std::uint32_t frame) { return player.CheckButtons(world, frame); };
    RunOutcome out = Run(rec, dataDir, extend, afterFrame);
    // Moved only after Run has returned, when neither the loop nor the callbacks use it any more.
    out.recording = std::move(rec);
    return out;
}

RunOutcome Replay(const app::Recording& recording, const std::string& dataDir) {
    // A copy, because Run takes a recording it may change. There is no player here, so a replay
    // makes the checks of Invariants but not CheckButtons.
    app::Recording rec = recording;
    RunOutcome out = Run(rec, dataDir, nullptr, nullptr);
    out.recording = std::move(rec);
    return out;
}

// ---------------------------------------------------------------------------
// Shrinking

namespace {

// The recording without the frames [from, to) (1-based) and their events;
// later frames are renumbered, the real time keeps its steps.
app::Recording WithoutFrames(const app::Recording& rec, std::uint32_t from, std::uint32_t to) {
    app::Recording out = rec;
    out.frames.clear();
    out.events.clear();
    double realtime = 0;
    for (std::uint32_t f = 1; f <= rec.frames.size(); ++f) {
        if (f >= from && f < to) continue;
        // The stored time is a running sum, so the steps are taken out and added up again. With
        // sums of 0.1, 0.2, 0.7 and 0.8, dropping frame 3 gives 0.1, 0.2 and 0.3. A sum that runs
        // backwards counts as no step.
        const double step = rec.frames[f - 1].realtime - (f > 1 ? rec.frames[f - 2].realtime : 0.0);
        realtime += std::max(0.0, step);
        out.frames.push_back({rec.frames[f - 1].dt, realtime});
    }
    for (const app::RecordedEvent& e : rec.events) {
        if (e.frame >= from && e.frame < to) continue;
        app::RecordedEvent moved = e;
        // Without frames 3 to 5 (from 3, to 6), an event of frame 10 moves to frame 7. Order is
        // kept, so the events stay sorted.
        if (e.frame >= to) moved.frame = e.frame - (to - from);
        out.events.push_back(moved);
    }
    return out;
}

}  // namespace

app::Recording Minimise(const app::Recording& recording, const std::function<bool(const app::Recording&)>& fails,
                        int maxTries) {
    // Holds either the input or a smaller recording for which `fails` was true, so stopping at any
    // moment gives a usable result. The input itself is not tested: if nothing smaller fails, it
    // comes back unchanged.
    app::Recording best = recording;
    int tries = 0;
    auto attempt = [&](const app::Recording& candidate) {
        // An empty candidate or a spent budget counts as not failing and costs no call.
        if (tries >= maxTries || candidate.frames.empty()) return false;
        ++tries;
        if (!fails(candidate)) return false;
        best = candidate;
        return true;
    };
    // 1. The shortest run of first frames that still fails (a binary search).
    std::uint32_t lo = 1, hi = static_cast<std::uint32_t>(best.frames.size());
    // For 100 frames that first fail at 40 this tries 50, 25, 38, 44, 41, 40 and 39, so 7 calls.
    // It supposes that a longer run fails too once a shorter one does. Where that does not hold,
    // the result still fails but may not be the shortest.
    while (lo < hi && tries < maxTries) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        app::Recording cut = best;
        cut.frames.resize(mid);
        std::erase_if(cut.events, [mid](const app::RecordedEvent& e) { return e.frame > mid; });
        if (attempt(cut)) hi = mid;
        else lo = mid + 1;
    }
    // 2. Runs of events, then runs of frames, halving the run each round.
    for (bool again = true; again && tries < maxTries;) {
        // Dropping frames can make more events needless and the other way round, so both passes
        // repeat until a round removes nothing.
        again = false;
        for (std::size_t chunk = std::max<std::size_t>(1, best.events.size() / 2); chunk >= 1 && tries < maxTries;
             chunk /= 2) {
            for (std::size_t at = 0; at < best.events.size() && tries < maxTries;) {
                app::Recording c = best;
                c.events.erase(c.events.begin() + static_cast<std::ptrdiff_t>(at),
                               c.events.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, c.events.size())));
                // After a success `at` stays, because the events behind the gap have moved up to
                // it. Only a failed try moves on. 10 events are tried in runs of 5, then 2, then
                // 1.
                if (attempt(c)) again = true;
                else at += chunk;
            }
            // Leaves before the halving turns 1 into 0, which would also meet the loop's end.
            if (chunk == 1) break;
        }
        for (std::size_t chunk = std::max<std::size_t>(1, best.frames.size() / 2); chunk >= 1 && tries < maxTries;
             chunk /= 2) {
            for (std::uint32_t at = 1; at <= best.frames.size() && tries < maxTries;) {
                // `to` is exclusive and frames count from 1, hence the limit of size + 1. With 7
                // frames, at 5 and a run of 4, `to` is 8 and frames 5 to 7 go.
                const auto to = static_cast<std::uint32_t>(std::min<std::size_t>(at + chunk, best.frames.size() + 1));
                if (attempt(WithoutFrames(best, at, to))) again = true;
                else at = to;
            }
            if (chunk == 1) break;
        }
    }
    return best;
}

}  // namespace monkey
