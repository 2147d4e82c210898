// Benchmarks of the game's speed and weight. Built with the game, never run by
// ctest. Each prints its figure next to the one it is measured against in the
// same run (the counters ending in "_ratio" or "x_realtime"):
//
//   DayHeadless          a 120 s day of level 41 (the test recording, then idle)
//                        against the real time it stands for
//   WindowBusyFrame      drawing a busy level 41 frame in a window (a plate
//                        moving on the counter) against the bare loop of
//                        BareCopyPresent, measured alongside
//   BareCopyPresent      one opaque screen-sized picture copied and shown
//   StartToFirstFrame/*  from starting the game to its first frame shown (warm:
//                        the picture cache filled); headless with a screenshot
//   PeakMemory/*         the largest resident size of a run
//   IdleCpu              a window left alone for a few seconds: CPU time
//                        against wall time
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
#include "scenes/scenes.h"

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

// Starts the game with `args`; its output goes nowhere.
Child Spawn(std::vector<std::string> args) {
    Child c;
    args.insert(args.begin(), GameBinary());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return c;
}

bool Wait(Child& c) {
    if (c.pid < 0) return false;
    return wait4(c.pid, &c.status, 0, &c.usage) == c.pid && WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0;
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
    void Frame() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
};

double BareFrameSeconds(SDL_Window* window, int frames) {
    BareLoop bare(window);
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
    const double bare = BareFrameSeconds(w.platform->window(), 120);
    state.counters["frame_ms"] = drawn / static_cast<double>(frames) * 1e3;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["vs_bare_ratio"] = drawn / static_cast<double>(frames) / bare;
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

constexpr double kStartTarget = 0.2;  // seconds, warm

// Seconds from starting the game until it says it showed its first frame
// (its log line on stderr); negative when it never does.
double SecondsToFirstFrame(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&fa, pipeFds[0]);
    Child c;
    const double start = Now();
    if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(pipeFds[1]);
    double shown = -1;
    std::string seen;
    char buf[4096];
    for (ssize_t n; shown < 0 && (n = read(pipeFds[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, static_cast<std::size_t>(n));
        if (seen.find("First frame shown") != std::string::npos) shown = Now() - start;
    }
    while (read(pipeFds[0], buf, sizeof buf) > 0) {
    }
    close(pipeFds[0]);
    return Wait(c) ? shown : -1;
}

void StartToFirstFrame(benchmark::State& state, bool window) {
    if (window && !HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const std::string data = TempDir("start");
    std::vector<std::string> args = BaseArgs(data);
    args.push_back("--frames");
    args.push_back("1");
    if (!window) args.insert(args.end(), {"--headless", "--screenshot", data + "/shot.png"});
    SecondsToFirstFrame(args);  // warms the picture cache and the system's file cache
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const double s = SecondsToFirstFrame(args);
        if (s < 0) {
            state.SkipWithError("the game did not show a frame");
            return;
        }
        total += s;
        ++runs;
    }
    state.counters["start_ms"] = total / runs * 1e3;
    state.counters["vs_200ms_ratio"] = total / runs / kStartTarget;
}

// The peak resident size of a finished run in MB, as GNU time reports it: a
// child started from this program inherits this program's size as its own
// peak until it execs, so the run is started by a small program in between.
double PeakMb(std::vector<std::string> args, const std::string& dir) {
    const std::string report = dir + "/peak.txt";
    args.insert(args.begin(), {"/usr/bin/time", "-q", "-f", "%M", "-o", report, GameBinary()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child c;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    if (!Wait(c)) return -1;
    std::ifstream in(report);
    double kb = -1;
    in >> kb;
    return kb < 0 ? -1 : kb / 1024.0;
}

void PeakMemory(benchmark::State& state, bool window) {
    if (window && !HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const std::string data = TempDir("memory");
    std::vector<std::string> args = BaseArgs(data);
    args.insert(args.end(), {"--replay", kRecording});
    if (!window) args.push_back("--headless");
    else args.insert(args.end(), {"--frames", "600"});
    double peakMb = 0;
    for (auto _ : state) {
        peakMb = PeakMb(args, data);
        if (peakMb < 0) {
            state.SkipWithError("the game did not run (or /usr/bin/time is missing)");
            return;
        }
    }
    const double target = window ? 60 : 25;
    state.counters["peak_MB"] = peakMb;
    state.counters[window ? "vs_60MB_ratio" : "vs_25MB_ratio"] = peakMb / target;
}

void IdleCpu(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const std::string data = TempDir("idle");
    double share = 0;
    for (auto _ : state) {
        Child c = Spawn(BaseArgs(data));
        if (c.pid < 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // start-up
        const double cpu0 = CpuSeconds(c.pid), wall0 = Now();
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const double cpu1 = CpuSeconds(c.pid), wall1 = Now();
        kill(c.pid, SIGTERM);
        Wait(c);
        share = (cpu1 - cpu0) / (wall1 - wall0);
    }
    state.counters["idle_cpu_percent"] = share * 100;
    state.counters["vs_3pct_ratio"] = share / 0.03;
}

}  // namespace

BENCHMARK(DayHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WindowBusyFrame)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BareCopyPresent)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(StartToFirstFrame, headless, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(StartToFirstFrame, window, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(PeakMemory, headless, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PeakMemory, window, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IdleCpu)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
