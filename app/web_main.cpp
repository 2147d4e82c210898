// The game in a browser page. The same game as the desktop window run, with
// three differences the browser asks for:
//  - the browser calls one frame at a time (GameLoop::Frame), paced by the
//    display; nothing may block, so there is no loop of our own;
//  - saved progress lives under SDL_GetPrefPath, which the page keeps in its
//    persistent storage (IndexedDB); the file layer is the desktop's, with a
//    watch in front that has every changed file copied there at once;
//  - sound is allowed only after the player's first tap or key.
// What the page wants to know (first frame, frame count, renderer, saves
// stored, what is on the screen) goes onto window.snackstand, for the loading
// screen and the tests.
#include <SDL.h>
#include <emscripten.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/options.h"
#include "app/page_platform.h"
#include "app/run.h"
#include "core/game_sattings.h"
#include "engine/audio.h"
#include "engine/gated_mixer.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/watched_file_system.h"
#include "engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "progress/parser.h"
#include "scenes/menu_scene.h"
#include "scenes/scenes.h"

namespace {

struct WebGame {
    std::unique_ptr<sdl_backend::SdlPlatform> platform;
    std::unique_ptr<app::PagePlatform> page;
    std::unique_ptr<engine::GatedMixer> mixer;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<app::GameLoop> loop;
    std::string screen;  // as last said to the page
};

WebGame* g_game = nullptr;  // lives as long as the page
bool g_stopped = false;     // another tab plays: no more frames, no more saves

double Seconds() { return emscripten_get_now() / 1000.0; }

// (EM_ASM code must have no commas outside parentheses: the macro splits there.)
void Report(const char* key, const std::string& value) {
    EM_ASM({ (window.snackstand = window.snackstand || {})[UTF8ToString($0)] = UTF8ToString($1); }, key,
           value.c_str());
}

void ReportNumber(const char* key, double value) {
    EM_ASM({ (window.snackstand = window.snackstand || {})[UTF8ToString($0)] = $1; }, key, value);
}

bool SoundAllowed() { return EM_ASM_INT({ return Module.snackSoundAllowed && Module.snackSoundAllowed() ? 1 : 0; }) != 0; }

// The page's size in CSS pixels: the window starts as big as the page.
void PageSize(int& w, int& h) {
    w = EM_ASM_INT({ return Math.max(1, Math.floor(window.innerWidth)); });
    h = EM_ASM_INT({ return Math.max(1, Math.floor(window.innerHeight)); });
}

int Fail(const std::string& why);

// What the player sees: "start menu", "level map" or "level N" (the kitchen).
std::string Screen(engine::World& world) {
    const std::string& scene = world.ActiveScene();
    if (scene == scenes::kGameplay) return "level " + std::to_string(GameSattings::Level());
    if (scene == scenes::kMenu) {
        const engine::GameObject* map = world.FindByName("LevelMenu");
        return map != nullptr && map->activeSelf() ? "level map" : "start menu";
    }
    return scene;
}

void Tick(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    bool running = false;
    try {
        running = g.loop->Frame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        Fail(std::string("the game stopped: ") + e.what());
        return;
    }
    if (!running) {
        g.loop->Finish();
        emscripten_cancel_main_loop();
        Report("stopped", "the game ended");
        return;
    }
    const std::uint32_t frames = g.loop->framesRun();
    if (frames == 1) {
        ReportNumber("firstFrameMs", emscripten_get_now());
        EM_ASM({ if (Module.snackFirstFrame) Module.snackFirstFrame(); });
    }
    ReportNumber("frames", frames);
    std::string screen = Screen(*g.world);
    if (screen != g.screen) {
        g.screen = std::move(screen);
        Report("screen", g.screen);
    }
}

int Fail(const std::string& why) {
    std::cerr << "snackstand: " << why << "\n";
    Report("error", why);
    return 1;
}

}  // namespace

// The page calls this when it is hidden (another tab, the phone's home screen,
// a reload or a closed tab) and shown again. A hidden page gets no frames, so
// one frame runs right here: the game hears the pause, and saves, at once.
// The page also calls it with 1 while a card covers the game (the phone is
// held upright), and with 0 when the card goes.
extern "C" EMSCRIPTEN_KEEPALIVE void snack_web_page_hidden(int hidden) {
    if (g_game == nullptr || !g_game->loop || g_stopped) return;
    g_game->page->SetHidden(hidden != 0);
    ReportNumber("pausedByPage", hidden != 0 ? 1 : 0);
    if (hidden != 0) g_game->loop->Frame();
}

// Another tab takes the game over: this one pauses (which saves), ends the
// game as a closed window does (which saves again) and runs no more frames.
// The page then waits for the copy into IndexedDB before it lets the other
// tab load the progress.
extern "C" EMSCRIPTEN_KEEPALIVE void snack_web_stop() {
    if (g_game == nullptr || !g_game->loop || g_stopped) return;
    g_game->page->SetHidden(true);
    g_game->loop->Frame();
    g_game->loop->Finish();
    g_stopped = true;
    emscripten_cancel_main_loop();
    Report("stopped", "another tab plays");
}

static int StartGame(int argc, char** argv) {
    // A tab that gave the game to another before it got this far starts nothing.
    if (EM_ASM_INT({ return Module.snackMayStart && !Module.snackMayStart() ? 1 : 0; }) != 0) return 0;

    // The page passes the address's ?level=N as "--level N". ParseOptions
    // skips argv[0] (the program) itself.
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    // Without a level the page opens at the start menu, as the desktop window does.
    if (!parsed.ok) std::cerr << "snackstand: " << parsed.error << "; starting at the start menu\n";
    const int level = parsed.ok ? parsed.options.level : 0;

    // The page mounted its persistent storage over /libsdl before main().
    if (char* pref = SDL_GetPrefPath("snackstand", "snackstand")) {
        engine::Storage::SetDataDir(pref);
        SDL_free(pref);
        Report("prefsPath", engine::Storage::PathInDataDir("PlayerPrefs.txt"));
    } else {
        engine::Log::Warning(std::string("No folder for saved progress (") + SDL_GetError() +
                             "); progress lasts until the page closes");
    }
    // Every file the game replaces or removes is copied into IndexedDB at once.
    static engine::WatchedFileSystem files(engine::PosixFileSystem(), [](const std::string& path) {
        EM_ASM({ if (Module.snackStoreSaves) Module.snackStoreSaves(UTF8ToString($0)); }, path.c_str());
    });
    engine::InstallFileSystem(&files);

    static WebGame game;
    sdl_backend::SdlPlatformConfig config;
    PageSize(config.width, config.height);
    std::string why;
    game.platform = sdl_backend::SdlPlatform::Create(config, &why);
    if (!game.platform) return Fail("can't start the game: " + why);
    {
        SDL_RendererInfo info{};
        SDL_Renderer* r = game.platform->window() ? SDL_GetRenderer(game.platform->window()) : nullptr;
        if (r != nullptr && SDL_GetRendererInfo(r, &info) == 0) Report("renderer", info.name);
    }

    game.mixer = std::make_unique<engine::GatedMixer>(game.platform->mixer(), SoundAllowed);
    engine::Mixer::SetCurrent(game.mixer.get());
    game.world = std::make_unique<engine::World>();
    // A web address (the rating page) opens in a new tab; the game stays.
    game.world->urlOpener = [](const std::string& url) {
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            engine::Log::Warning("Not a web address, not opened: " + url);
            return;
        }
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    };
    scenes::RegisterGameScenes(*game.world);

    game.page = std::make_unique<app::PagePlatform>(*game.platform);
    app::LoopSettings settings;  // live frame times, no frame limit, every frame drawn
    game.loop = std::make_unique<app::GameLoop>(*game.world, *game.page, settings, Seconds);
    game.loop->quitHook = app::FlushAtQuit;
    if (level == 0) {
        scenes::StartMenu(*game.world);
        Report("start", "menu");
    } else {
        if (!scenes::StartLevel(*game.world, level))
            return Fail("level " + std::to_string(level) + " could not be started");
        Report("start", "level");
        ReportNumber("level", level);
    }
    g_game = &game;

    // 0 frames per second: the browser's display pace. The last argument keeps
    // main() from returning, so `game` and the stack stay as they are.
    emscripten_set_main_loop_arg(Tick, &game, 0, 1);
    return 0;
}

int main(int argc, char** argv) {
    // What escapes the game is said on the page, not left as a bare number in
    // the console. (emscripten_set_main_loop_arg leaves main() by throwing
    // "unwind", which is no std::exception and passes through.)
    try {
        return StartGame(argc, argv);
    } catch (const std::exception& e) {
        return Fail(std::string("the game stopped: ") + e.what());
    }
}
