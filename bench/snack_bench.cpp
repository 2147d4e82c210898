// Benchmarks of the game's speed and weight. Built with the game, never run by
// ctest. Each prints its figure next to its target as a ratio in the same run
// (the counters ending in "_ratio"; at most 1 meets the target):
//
//   DayHeadless          a 120 s day of level 41 in-process (the test
//                        recording, then idle) against the real time it stands for
//   DayProcess/N         a 120 s day of level N as a whole process
//                        (--headless --level N --seed 1 --frames 7200): times
//                        real time, against 8000 x
//   WindowBusyFrame      a busy level 41 frame in a window (a plate moving on
//                        the counter, as dragged) against the bare loop: one
//                        opaque screen picture in the window's format copied,
//                        the same moving picture drawn, the window shown
//   StartToFirstFrame/*  from starting the game to its first frame shown, in a
//                        window with an empty picture cache (cold) or a filled
//                        one (warm), and headless with a screenshot
//   AllocationsPerFrame/* heap allocations (the game's and SDL's) per window
//                        frame of a day, from 3 s on
//   PeakMemory/*         the largest resident size of a run: headless, in a
//                        window with a sound device (SDL's dummy one) and without
//   IdleCpu/*            a window during a day left alone, CPU time against
//                        wall time from 3 s after the first frame; IdleBoard:
//                        the day-end board on the screen
//
// The window benchmarks need a display (run under xvfb-run -a); without one
// they are skipped. The started game is build/snackstand, or the program
// named by SNACK_BENCH_BINARY (to compare two builds).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_loop.h"
#include "app/recording.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "platform/null/null_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "customers/generate_people.h"
#include "scenes/run_reset.h"
#include "scenes/scenes.h"
#include "tests/alloc_counter.h"
#include "tests/sdl_alloc_counter.h"

extern char** environ;

namespace {

const std::string kRecording = std::string(SNACK_SOURCE_DIR) + "/tests/data/replay_level41.txt";

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string GameBinary() {
    const char* b = std::getenv("SNACK_BENCH_BINARY");
    return b && *b ? b : SNACK_BINARY;
}

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("snack_bench_") + name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct Child {
    pid_t pid = -1;
    rusage usage{};
    int status = 0;
};

// This process's environment with some variables set ("NAME=value") or, for
// "NAME=" alone, removed.
struct Environment {
    std::vector<std::string> own;
    std::vector<char*> pointers;
    explicit Environment(const std::vector<std::string>& changes) {
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            bool replaced = false;
            for (const std::string& c : changes)
                replaced = replaced || entry.substr(0, entry.find('=') + 1) == c.substr(0, c.find('=') + 1);
            if (!replaced) own.emplace_back(entry);
        }
        for (const std::string& c : changes)
            if (c.back() != '=') own.push_back(c);
        for (std::string& e : own) pointers.push_back(e.data());
        pointers.push_back(nullptr);
    }
    char** get() { return pointers.data(); }
};

// Starts `program args`; its output goes nowhere, or its error output to `errFile`.
Child SpawnProgram(std::vector<std::string> args, const std::vector<std::string>& env = {}, const std::string& errFile = {}) {
    Child c;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Environment environment(env);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.empty() ? "/dev/null" : errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), environment.get()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return c;
}

// Starts the game with `args`.
Child Spawn(std::vector<std::string> args, const std::vector<std::string>& env = {}, const std::string& errFile = {}) {
    args.insert(args.begin(), GameBinary());
    return SpawnProgram(std::move(args), env, errFile);
}

bool Wait(Child& c) {
    if (c.pid < 0) return false;
    return wait4(c.pid, &c.status, 0, &c.usage) == c.pid && WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0;
}

// Waits (up to `timeout` seconds) until `file` holds `text`.
bool WaitForText(const std::string& file, const std::string& text, double timeout) {
    const double until = Now() + timeout;
    while (Now() < until) {
        std::ifstream in(file);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (all.find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU seconds (user and system, all threads) a running process has used.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double OwnCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::vector<std::string> BaseArgs(const std::string& data) { return {"--level", "41", "--data-dir", data}; }

// --- in-process ---

void DayHeadless(benchmark::State& state) {
    engine::Log::SetEcho(false);
    app::Recording rec;
    std::string error;
    if (!app::LoadRecording(kRecording, rec, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Storage::SetDataDir(TempDir("day"));
    constexpr int kDayFrames = 120 * 60;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const double start = Now();
        engine::World world;
        world.SetScreenSize(rec.width, rec.height);
        scenes::RegisterGameScenes(world);
        scenes::StartLevel(world, rec.level);
        engine::NullPlatform platform(rec.width, rec.height);
        app::LoopSettings settings;
        settings.fixedStep = true;
        settings.frameLimit = kDayFrames;
        settings.drawLastFrameOnly = true;
        app::GameLoop loop(world, platform, settings);
        loop.Replay(&rec);
        loop.Run();
        wall += Now() - start;
        simulated += loop.realtime();
    }
    state.counters["x_realtime"] = simulated / wall;
}

// Level 41 in a window, played along the recording until its busiest frame.
struct BusyWindow {
    std::unique_ptr<sdl_backend::SdlPlatform> platform;
    std::unique_ptr<engine::World> world;
    engine::DrawList list;
    std::string error;

    bool Open(bool withScene) {
        engine::Log::SetEcho(false);
        if (!HaveDisplay()) {
            error = "no display (run under xvfb-run -a)";
            return false;
        }
        sdl_backend::SdlPlatformConfig config;
        config.width = 1280;
        config.height = 720;
        platform = sdl_backend::SdlPlatform::Create(config, &error);
        if (!platform) return false;
        if (!withScene) return true;
        app::Recording rec;
        if (!app::LoadRecording(kRecording, rec, error)) return false;
        engine::Storage::SetDataDir(TempDir("busy"));
        world = std::make_unique<engine::World>();
        scenes::RegisterGameScenes(*world);
        scenes::StartLevel(*world, rec.level);
        engine::NullPlatform input(rec.width, rec.height);
        app::LoopSettings settings;
        settings.fixedStep = true;
        settings.frameLimit = 420;  // a steak, a sausage and a plate out, one still grilling
        settings.drawLastFrameOnly = true;
        app::GameLoop loop(*world, input, settings);
        loop.Replay(&rec);
        while (loop.Frame()) {
        }
        engine::BuildDrawList(*world, list);
        return true;
    }
};

// The reference: one opaque picture of the screen's size copied and shown.
struct BareLoop {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    explicit BareLoop(SDL_Window* window) {
        renderer = SDL_GetRenderer(window);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // In the window's own format: the copy is a plain one.
        Uint32 format = SDL_GetWindowPixelFormat(window);
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture) texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xff80a0c0u);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    ~BareLoop() {
        if (texture) SDL_DestroyTexture(texture);
    }
    // The picture that moves in the busy frame, drawn over the screen picture.
    SDL_Texture* moving = nullptr;
    SDL_Rect at{};
    int frames = 0;
    void Frame() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        if (moving) {
            at.x += ++frames % 2 == 0 ? 1 : -1;
            SDL_SetTextureBlendMode(moving, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(renderer, moving, nullptr, &at);
        }
        SDL_RenderPresent(renderer);
    }
};

double BareFrameSeconds(SDL_Window* window, int frames, SDL_Texture* moving = nullptr) {
    BareLoop bare(window);
    if (moving) {
        int w = 0, h = 0, tw = 0, th = 0;
        SDL_GetRendererOutputSize(bare.renderer, &w, &h);
        SDL_QueryTexture(moving, nullptr, nullptr, &tw, &th);
        bare.moving = moving;
        bare.at = SDL_Rect{(w - tw) / 2, (h - th) / 2, tw, th};
    }
    bare.Frame();
    const double start = Now();
    for (int i = 0; i < frames; ++i) bare.Frame();
    return (Now() - start) / frames;
}

void WindowBusyFrame(benchmark::State& state) {
    BusyWindow w;
    if (!w.Open(true)) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    // Something on the counter moves every frame (as a plate slid along, or a
    // dragged item would): the plate, in the middle of the list, with half
    // the pictures in front of it.
    std::uint32_t moving = 0;
    for (std::uint32_t c = 0; c < w.list.commands.size(); ++c)
        if (w.list.commands[c].objectName == "Plate") moving = c;
    const engine::DrawCommand& cmd = w.list.commands[moving];
    std::vector<engine::InputEvent> events;
    w.platform->Present(w.list);
    double drawn = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const float dx = frames % 2 == 0 ? 1.0f : -1.0f;
        for (std::uint32_t v = cmd.firstVertex; v < cmd.firstVertex + cmd.vertexCount; ++v) w.list.vertices[v].position.x += dx;
        const double start = Now();
        events.clear();
        w.platform->PollEvents(events);
        w.platform->Present(w.list);
        drawn += Now() - start;
        ++frames;
    }
    SDL_Texture* picture = cmd.texture ? w.platform->textures().Get(*cmd.texture, 1) : nullptr;
    const double bare = BareFrameSeconds(w.platform->window(), 120, picture);
    state.counters["frame_ms"] = drawn / static_cast<double>(frames) * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["vs_bare_ratio"] = drawn / static_cast<double>(frames) / bare;
    state.counters["vs_1.5_bare_ratio"] = drawn / static_cast<double>(frames) / bare / 1.5;
    state.counters["redrawn_share"] = static_cast<double>(w.platform->pixelsRedrawn()) /
                                      (static_cast<double>(w.platform->width()) * w.platform->height());
    state.counters["pictures"] = static_cast<double>(w.list.commands.size());
    state.counters["in_front_of_the_moving_one"] = static_cast<double>(w.list.commands.size() - moving);
    state.SetLabel(w.platform->rendererName());
}

void BareCopyPresent(benchmark::State& state) {
    BusyWindow w;
    if (!w.Open(false)) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    BareLoop bare(w.platform->window());
    for (auto _ : state) bare.Frame();
    state.SetLabel(w.platform->rendererName());
}

// --- the game as a process ---

// Seconds from starting the game until it says it showed its first frame
// (its log line); negative when it never does.
double SecondsToFirstFrame(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& dir) {
    const std::string log = dir + "/start.log";
    const double start = Now();
    Child c = Spawn(args, env, log);
    double shown = -1;
    if (c.pid >= 0 && WaitForText(log, "First frame shown", 30)) shown = Now() - start;
    return Wait(c) ? shown : -1;
}

enum class Start { Headless, WindowWarm, WindowCold };

void StartToFirstFrame(benchmark::State& state, Start kind) {
    if (kind != Start::Headless && !HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const std::string data = TempDir("start");
    std::vector<std::string> args = BaseArgs(data);
    args.push_back("--frames");
    args.push_back("1");
    if (kind == Start::Headless) args.insert(args.end(), {"--headless", "--screenshot", data + "/shot.png"});
    const std::string warmCache = data + "/cache";
    SecondsToFirstFrame(args, {"XDG_CACHE_HOME=" + warmCache}, data);  // fills the cache and the system's file cache
    std::vector<double> runs;
    int run = 0;
    for (auto _ : state) {
        // A cold start finds an empty picture cache of its own.
        const std::string cache = kind == Start::WindowCold ? data + "/cold" + std::to_string(++run) : warmCache;
        const double s = SecondsToFirstFrame(args, {"XDG_CACHE_HOME=" + cache}, data);
        if (s < 0) {
            state.SkipWithError("the game did not show a frame");
            return;
        }
        runs.push_back(s);
    }
    const double target = kind == Start::WindowWarm ? 0.12 : 0.2;
    state.counters["start_ms"] = Median(runs) * 1e3;
    state.counters[kind == Start::WindowWarm ? "vs_120ms_ratio" : "vs_200ms_ratio"] = Median(runs) / target;
    std::filesystem::remove_all(data);
}

// A 120 s day as a whole process: loading, start-up and 7200 frames.
void DayProcess(benchmark::State& state) {
    const std::string data = TempDir("dayproc");
    const std::string level = std::to_string(state.range(0));
    const std::vector<std::string> args = {"--headless", "--level", level, "--seed", "1", "--frames", "7200", "--data-dir", data};
    const std::vector<std::string> env = {"XDG_CACHE_HOME=" + data + "/cache"};
    Child warm = Spawn(args, env);
    Wait(warm);
    std::vector<double> runs;
    for (auto _ : state) {
        const double start = Now();
        Child c = Spawn(args, env);
        if (!Wait(c)) {
            state.SkipWithError("the game did not run");
            return;
        }
        runs.push_back(Now() - start);
    }
    const double x = 120.0 / Median(runs);
    state.counters["x_realtime"] = x;
    state.counters["vs_8000x_ratio"] = 8000.0 / x;
    std::filesystem::remove_all(data);
}

// The peak resident size of a finished run in MB, as GNU time reports it: a
// child started from this program inherits this program's size as its own
// peak until it execs, so the run is started by a small program in between.
double PeakMb(std::vector<std::string> args, const std::string& dir, const std::vector<std::string>& env) {
    const std::string report = dir + "/peak.txt";
    args.insert(args.begin(), {"/usr/bin/time", "-q", "-f", "%M", "-o", report, GameBinary()});
    Child c = SpawnProgram(std::move(args), env);
    if (!Wait(c)) return -1;
    std::ifstream in(report);
    double kb = -1;
    in >> kb;
    return kb < 0 ? -1 : kb / 1024.0;
}

enum class Memory { Headless, WindowSound, WindowSilent };

void PeakMemory(benchmark::State& state, Memory kind) {
    if (kind != Memory::Headless && !HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const std::string data = TempDir("memory");
    std::vector<std::string> args = BaseArgs(data);
    args.insert(args.end(), {"--replay", kRecording});
    if (kind == Memory::Headless) args.push_back("--headless");
    else args.insert(args.end(), {"--frames", "600"});
    // SDL's dummy sound device plays nothing but is a device: the sounds are
    // decoded and mixed as on a real one. An unknown driver gives none.
    const std::vector<std::string> env = {
        "XDG_CACHE_HOME=" + data + "/cache",
        kind == Memory::WindowSound ? "SDL_AUDIODRIVER=dummy" : kind == Memory::WindowSilent ? "SDL_AUDIODRIVER=none" : "SDL_AUDIODRIVER="};
    PeakMb(args, data, env);  // fills the picture cache
    double peakMb = 0;
    for (auto _ : state) {
        peakMb = PeakMb(args, data, env);
        if (peakMb < 0) {
            state.SkipWithError("the game did not run (or /usr/bin/time is missing)");
            return;
        }
    }
    const double target = kind == Memory::Headless ? 25 : 40;
    state.counters["peak_MB"] = peakMb;
    state.counters[kind == Memory::Headless ? "vs_25MB_ratio" : "vs_40MB_ratio"] = peakMb / target;
    std::filesystem::remove_all(data);
}

// A window during a day, nobody touching it: CPU time over 4 s, from 3 s
// after the first frame (the start is not in it).
void IdleCpu(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const std::string data = TempDir("idle");
    const std::string log = data + "/idle.log";
    const std::vector<std::string> args = {"--level", std::to_string(state.range(0)), "--seed", "1", "--data-dir", data};
    const std::vector<std::string> env = {"XDG_CACHE_HOME=" + data + "/cache"};
    Child warm = Spawn({"--level", std::to_string(state.range(0)), "--frames", "1", "--data-dir", data}, env);
    Wait(warm);  // fills the picture cache
    double share = 0;
    for (auto _ : state) {
        Child c = Spawn(args, env, log);
        if (c.pid < 0 || !WaitForText(log, "First frame shown", 30)) {
            if (c.pid >= 0) kill(c.pid, SIGTERM);
            Wait(c);
            state.SkipWithError("the game did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double cpu0 = CpuSeconds(c.pid), wall0 = Now();
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const double cpu1 = CpuSeconds(c.pid), wall1 = Now();
        kill(c.pid, SIGTERM);
        Wait(c);
        share = (cpu1 - cpu0) / (wall1 - wall0);
    }
    state.counters["idle_cpu_percent"] = share * 100;
    state.counters["vs_3pct_ratio"] = share / 0.03;
    std::filesystem::remove_all(data);
}

// The game loop in a window, paced as the game paces it, for `seconds`.
void PacedWindowFrames(app::GameLoop& loop, engine::Platform& platform, double seconds) {
    double due = Now();
    const double until = due + seconds;
    while (Now() < until && loop.Frame()) {
        due += app::kFrameInterval;
        const double now = Now();
        if (due < now - app::kFrameInterval) due = now;
        else if (due > now) platform.WaitForEvents(due - now);
    }
}

// A day played (headless, fast) until its end board shows, then shown in a
// window left alone: CPU time of this process over 4 s, from 3 s on.
void IdleBoard(benchmark::State& state) {
    BusyWindow w;
    if (!w.Open(false)) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    engine::Storage::SetDataDir(TempDir("board"));
    double share = 0;
    for (auto _ : state) {
        scenes::ResetRun();
        engine::World world;
        world.SetScreenSize(w.platform->width(), w.platform->height());
        scenes::RegisterGameScenes(world);
        scenes::StartLevel(world, 41);
        engine::NullPlatform input(w.platform->width(), w.platform->height());
        app::LoopSettings fast;
        fast.fixedStep = true;
        fast.drawLastFrameOnly = true;
        fast.frameLimit = 60 * 150;
        app::GameLoop day(world, input, fast);
        while (day.Frame() && !world.FindByName("GameOver") && !world.FindByName("Stars")) {
        }
        if (!world.FindByName("GameOver") && !world.FindByName("Stars")) {
            state.SkipWithError("the day did not end");
            return;
        }
        app::GameLoop shown(world, *w.platform, app::LoopSettings{}, Now);
        PacedWindowFrames(shown, *w.platform, 3);
        const double cpu0 = OwnCpuSeconds(), wall0 = Now();
        PacedWindowFrames(shown, *w.platform, 4);
        share = (OwnCpuSeconds() - cpu0) / (Now() - wall0);
    }
    scenes::ResetRun();
    state.counters["idle_cpu_percent"] = share * 100;
    state.counters["vs_2pct_ratio"] = share / 0.02;
}

// Heap allocations of the game and of SDL per window frame of a day, from
// 3 s on (customers walk in, the clock turns; nobody touches it).
void AllocationsPerFrame(benchmark::State& state) {
    BusyWindow w;
    if (!w.Open(false)) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    engine::Storage::SetDataDir(TempDir("allocs"));
    auto sdlCounter = std::make_unique<sdl_alloc_counter::Guard>();
    double perFrame = 0, sdlPerFrame = 0;
    constexpr int kFrames = 300;
    for (auto _ : state) {
        scenes::ResetRun();
        GeneratePeople::seedOverride = 1;
        engine::World world;
        world.SetScreenSize(w.platform->width(), w.platform->height());
        scenes::RegisterGameScenes(world);
        scenes::StartLevel(world, static_cast<int>(state.range(0)));
        app::LoopSettings settings;
        settings.fixedStep = true;
        app::GameLoop loop(world, *w.platform, settings);
        for (int i = 0; i < 180; ++i) loop.Frame();
        sdl_alloc_counter::allocations = 0;
        sdl_alloc_counter::counting = true;
        alloc_counter::Start();
        for (int i = 0; i < kFrames; ++i) loop.Frame();
        const long game = alloc_counter::Stop();
        sdl_alloc_counter::counting = false;
        perFrame = static_cast<double>(game + sdl_alloc_counter::allocations.load()) / kFrames;
        sdlPerFrame = static_cast<double>(sdl_alloc_counter::allocations.load()) / kFrames;
    }
    sdlCounter.reset();  // SDL's own allocator back
    GeneratePeople::seedOverride.reset();
    scenes::ResetRun();
    state.counters["allocations_per_frame"] = perFrame;
    state.counters["of_them_sdl"] = sdlPerFrame;
    state.counters["vs_0_ratio"] = perFrame;  // the target is none at all
}

}  // namespace

BENCHMARK(DayHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DayProcess)->Arg(1)->Arg(41)->Arg(51)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WindowBusyFrame)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BareCopyPresent)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(StartToFirstFrame, headless, Start::Headless)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(StartToFirstFrame, window_cold, Start::WindowCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(StartToFirstFrame, window_warm, Start::WindowWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AllocationsPerFrame)->Arg(41)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PeakMemory, headless, Memory::Headless)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PeakMemory, window_sound, Memory::WindowSound)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PeakMemory, window_silent, Memory::WindowSilent)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IdleCpu)->Arg(41)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IdleBoard)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
