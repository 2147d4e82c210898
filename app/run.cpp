/*
 * Takes the program from its arguments to an exit code. RunMain answers help, progress and balance
 * straight away; otherwise it settles level, seed and display, builds platform, world and loop in
 * that order, plays, and then writes the screenshot, the recording and the closing report.
 * Problems found before play return at once, while later ones are kept in rc so that the remaining
 * output and the teardown still happen. Teardown runs in the reverse order, because the loop and
 * the autoplayer are built on the world and the platform.
 */
#include "app/run.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/autoplay_run.h"
#include "app/balance.h"
#include "app/game_loop.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/scene_hash.h"
#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/window_state.h"
#include "engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "progress/parser.h"
#include "progress/progress_report.h"
#include "scenes/scenes.h"

namespace app {

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The folder a file is to be written into must exist before the run starts,
// so a long session is not lost to a typo at the end.
bool FolderExistsFor(const std::string& file, std::string& why) {
    // A bare name such as "shot.png" has no parent and goes into the current folder, so there is
    // nothing to check.
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (parent.empty()) return true;
    // With an error code is_directory returns false where it would otherwise throw, so a path that
    // can't be examined is refused like a missing folder.
    std::error_code ec;
    if (std::filesystem::is_directory(parent, ec)) return true;
    why = "the folder " + parent.string() + " does not exist";
    return false;
}

// The clock's starting point is arbitrary, so only differences between two calls mean something.
// It does not jump when the system time is changed.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The instance is looked up when the hook runs, not when it is set, so scene changes in between
// are taken into account.
void FlushAtQuit() {
    if (!GameSattings::Instance()) Parser::Flush();
}

bool HaveDisplay() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

int RunMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const double started = SteadySeconds();
    ParseResult parsed = ParseOptions(args);
    if (!parsed.ok) {
        err << "snackstand: " << parsed.error << "\nTry \"snackstand --help\" for the options.\n";
        return kExitUsage;
    }
    const Options& o = parsed.options;
    if (o.help) {
        out << Usage();
        return kExitOk;
    }
    // Has to come before the progress report, the balance run and the game, so that they all work
    // with the chosen folder.
    if (!o.dataDir.empty()) engine::Storage::SetDataDir(o.dataDir);
    if (o.command == Command::Progress) {
        std::string report = ProgressReport();
        if (!report.empty() && report.back() != '\n') report += '\n';
        out << report;
        return kExitOk;
    }
    if (o.command == Command::Balance) return RunBalance(o.balance, out, err);

    // What to play.
    Recording recording;
    // Without a replay the recording keeps level 0 and no seed, so the comparisons below find
    // nothing to disagree with.
    if (!o.replay.empty()) {
        std::string why;
        if (!LoadRecording(o.replay, recording, why)) {
            err << "snackstand: " << why << "\n";
            return kExitFailed;
        }
        // 0 means not given on either side. --level 5 against a recording of level 41 is refused,
        // while a recording without a level line is played on level 5.
        if (o.level != 0 && recording.level != 0 && o.level != recording.level) {
            err << "snackstand: --level " << o.level << " does not match the recording, which plays level "
                << recording.level << "\n";
            return kExitUsage;
        }
    }
    const int level = o.level != 0 ? o.level : (recording.level != 0 ? recording.level : kFirstLevel);
    if (o.seed && recording.seed && *o.seed != *recording.seed) {
        err << "snackstand: --seed " << *o.seed << " does not match the recording, which was made with seed "
            << *recording.seed << "\n";
        return kExitUsage;
    }
    // Either both agree by now or at most one is given. Presence is tested, not the value, so a
    // seed of 0 counts.
    std::optional<std::uint32_t> seed = o.seed ? o.seed : recording.seed;
    for (const std::string* file : {&o.screenshot, &o.record}) {
        std::string why;
        if (!file->empty() && !FolderExistsFor(*file, why)) {
            err << "snackstand: can't write " << *file << ": " << why << "\n";
            return kExitFailed;
        }
    }

    // Where to play it.
    bool headless = o.headless;
    std::string screenshot = o.screenshot;
    // True when the run is headless without having been asked to be. Such a run still draws, and
    // below it gets a screenshot name and, by default, the autoplay.
    bool fellBack = false;
    if (!headless && !HaveDisplay()) {
        headless = true;
        fellBack = true;
        out << "snackstand: no display (DISPLAY and WAYLAND_DISPLAY are not set), so the game runs headless\n";
    }
    sdl_backend::SdlPlatformConfig config;
    // A replay needs its recorded size, because its pointer positions are pixels of that screen.
    config.width = o.replay.empty() ? kWindowWidth : recording.width;
    config.height = o.replay.empty() ? kWindowHeight : recording.height;
    config.headless = headless;
    // A headless run that writes no picture draws nothing at all.
    config.draw = !headless || fellBack || !screenshot.empty();
    config.pictureCache = sdl_backend::PictureCache::DefaultFolder();
    // A window opens as the last one closed (a replay keeps its recorded screen).
    const bool ownWindow = !headless && o.replay.empty();
    if (ownWindow) config.restoreWindow = engine::LoadWindowState(config.window);
    std::string why;
    std::unique_ptr<sdl_backend::SdlPlatform> platform = sdl_backend::SdlPlatform::Create(config, &why);
    // A display variable can be set and the window still fail to open, so creation is tried once
    // more without one. A run that was headless already goes straight to the error below.
    if (!platform && !headless) {
        out << "snackstand: no window (" << why << "), so the game runs headless\n";
        headless = fellBack = true;
        config.headless = true;
        config.draw = true;
        platform = sdl_backend::SdlPlatform::Create(config, &why);
    }
    if (!platform) {
        err << "snackstand: can't start the game: " << why << "\n";
        return kExitFailed;
    }
    if (fellBack && screenshot.empty()) screenshot = kFallbackScreenshot;
    // Without a display the game's own player shows what a day is like.
    std::string autoplayProfile = o.autoplay;
    // An explicit --frames, --replay or --autoplay is left as the user gave it.
    if (fellBack && o.replay.empty() && o.frames == 0 && autoplayProfile.empty())
        autoplayProfile = std::string(autoplay::DefaultProfile().name);
    if (!autoplayProfile.empty() && !seed) {
        // The autoplay's day names its seed, so it can be played again.
        seed = static_cast<std::uint32_t>(std::time(nullptr));
    }

    // The override is static and outlives a run, so it is cleared when there is no seed; otherwise
    // a second RunMain in the same process would inherit the last one.
    if (seed) GeneratePeople::seedOverride = *seed;
    else GeneratePeople::seedOverride.reset();
    engine::Mixer::SetCurrent(&platform->mixer());
    auto world = std::make_unique<engine::World>();
    if (!headless) world->urlOpener = [](const std::string& url) { sdl_backend::SdlPlatform::OpenURL(url); };
    scenes::RegisterGameScenes(*world);

    LoopSettings settings;
    settings.fixedStep = headless;
    settings.drawLastFrameOnly = headless;
    // --frames 300 gives 300 and a plain headless run 120. Unlike Options::FrameLimit, a headless
    // replay gets 0 here, so it is not held to the default of 120.
    settings.frameLimit = o.frames > 0 ? o.frames : (headless && o.replay.empty() ? kDefaultHeadlessFrames : 0);
    std::unique_ptr<AutoplayPlatform> autoplayer;
    if (const autoplay::Profile* profile = autoplay::FindProfile(autoplayProfile)) {
        autoplayer = std::make_unique<AutoplayPlatform>(*platform, *world, *profile);
        // A headless autoplay gets a whole day's limit in place of the 120 frames, unless --frames
        // was given.
        if (headless && o.frames == 0) settings.frameLimit = static_cast<int>(kAutoplayDayLimit / kFixedFrameTime);
    }
    // The loop talks to the autoplayer when there is one; screenshots, size and window placement
    // are still asked of the platform itself.
    engine::Platform& used = autoplayer ? static_cast<engine::Platform&>(*autoplayer) : *platform;
    auto loop = std::make_unique<GameLoop>(*world, used, settings, SteadySeconds);
    // Progress is saved when the run ends, whatever scene is on the screen:
    // by the settings object when it hears the quit, else here, once.
    loop->quitHook = FlushAtQuit;
    // started is captured by value, as the hook runs later from within the loop. A difference of
    // 0.4126 seconds is logged as 413 ms.
    loop->firstFrameHook = [started] {
        engine::Log::Info("First frame shown " + std::to_string(std::lround((SteadySeconds() - started) * 1000)) +
                          " ms after the start");
    };
    Recorder recorder;
    if (!o.replay.empty()) loop->Replay(&recording);
    if (!o.record.empty()) {
        loop->Record(&recorder, level);
        // Recorder::Start clears the seed, hence the place after Record. This is the settled seed,
        // so one taken from the clock for the autoplay or from a replay is recorded too.
        recorder.SetSeed(seed);
    }

    int rc = kExitOk;
    // A window without a chosen level (or --menu) starts at the start menu; a
    // recording, a replay and the autoplay start at their level.
    const bool atMenu =
        o.menu || (!headless && !autoplayer && o.level == 0 && o.replay.empty() && o.record.empty());
    bool begun = true;
    if (atMenu) scenes::StartMenu(*world);
    else begun = scenes::StartLevel(*world, level);
    if (begun) {
        std::optional<DaySummary> summary;
        // PlayDay yields the summary printed further down. With a window or the menus the ordinary
        // loop runs, even with an autoplayer, and summary stays empty.
        if (autoplayer && headless && !atMenu) summary = PlayDay(*loop, autoplayer->player(), level, seed.value_or(0));
        else loop->Run();
        // Needs the platform as the last frame left it, so it comes before the teardown. A failure
        // sets rc and goes on, so the recording is still saved.
        if (!screenshot.empty()) {
            if (platform->SaveScreenshot(screenshot))
                out << "snackstand: wrote the last frame (" << platform->width() << " x " << platform->height()
                    << ") to " << screenshot << "\n";
            else
                rc = kExitFailed;
        }
        if (!o.record.empty()) {
            std::string saveError;
            if (recorder.Save(o.record, saveError))
                out << "snackstand: recorded " << recorder.recording().frames.size() << " frames to " << o.record << "\n";
            else {
                err << "snackstand: " << saveError << "\n";
                rc = kExitFailed;
            }
        }
        if (summary) out << SummaryText(*summary);
        if (headless)
            out << "snackstand: ran " << loop->framesRun() << (loop->framesRun() == 1 ? " frame" : " frames") << " of "
                << (atMenu ? std::string("the menus") : "level " + std::to_string(level)) << " headless (last frame: "
                << loop->drawList().commands.size() << " pictures); scene hash " << SceneHashText(SceneHash(*world))
                << "\n";
    } else {
        err << "snackstand: level " << level << " could not be started\n";
        rc = kExitFailed;
    }

    // ownWindow was settled before a window could fail to open, so headless is tested again. A
    // replay's size is not saved over the user's own window placement.
    if (ownWindow && !headless && platform->window()) engine::SaveWindowState(platform->WindowPlacement());
    // The explicit order matters: recorder is declared after loop, so leaving this to the end of
    // the scope would destroy the recorder first.
    loop.reset();
    autoplayer.reset();
    world.reset();  // objects stop their sounds while the mixer still exists
    engine::Mixer::SetCurrent(nullptr);
    platform.reset();
    return rc;
}

}  // namespace app
