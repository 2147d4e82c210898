// Benchmarks of the game's own player (linked into snack_bench):
//
//   AutoplayDay51        a 120 s day of level 51 played by the skilled autoplay,
//                        headless and drawing nothing, against the real time it
//                        stands for (x_realtime; x_realtime_cpu by CPU time)
//   AutoplayDay51Idle    the same day with nobody playing, for the player's own cost
//   BalanceAllLevels     `snackstand balance --seeds 4` over all 51 levels and
//                        every profile (612 days, one process each, one per core):
//                        its total time, and the time per day
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay_run.h"
#include "app/game_loop.h"
#include "autoplay/profile.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "platform/null/null_platform.h"
#include "scenes/run_reset.h"
#include "scenes/scenes.h"

extern char** environ;

namespace {

// CPU time of all threads of this process, so only the difference of two calls is of use.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The process id in the name keeps runs at the same time apart; the caller removes the directory.
std::string Scratch(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("snack_bench_") + name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Runs whole days in-process and sums simulated, wall and CPU seconds over the iterations, so the
// ratios at the end are averages weighted by time.
void Day51(benchmark::State& state, bool played) {
    engine::Log::SetEcho(false);
    constexpr int kDayFrames = 120 * 60;
    const std::string data = Scratch("autoplay_day");
    double simulated = 0, wall = 0, cpu = 0;
    int served = 0;
    for (auto _ : state) {
        scenes::ResetRun();
        engine::Storage::SetDataDir(data);
        // The fixed seed is set again for each day and is global state, so it is cleared after the
        // loop to keep it from reaching later benchmarks.
        GeneratePeople::seedOverride = 51;
        const double start = Seconds(), startCpu = CpuSeconds();
        {
            // This block ends before the clocks are read again, so building and tearing down the
            // world count in the measured time.
            engine::World world;
            world.SetScreenSize(1280, 720);
            scenes::RegisterGameScenes(world);
            engine::NullPlatform platform(1280, 720);
            // Built for the idle day too, where the loop gets the bare platform instead. It takes
            // references to the platform and the world, so it is declared after both and destroyed
            // before them.
            app::AutoplayPlatform autoplayer(platform, world, autoplay::DefaultProfile());
            app::LoopSettings settings;
            settings.fixedStep = true;
            settings.frameLimit = kDayFrames;
            settings.drawLastFrameOnly = true;
            // The cast gives both branches the common base type; the two platform classes would
            // not otherwise match in a conditional expression.
            app::GameLoop loop(world, played ? static_cast<engine::Platform&>(autoplayer) : platform, settings);
            scenes::StartLevel(world, 51);
            while (loop.Frame()) {
            }
            simulated += loop.realtime();
            served += autoplayer.player().tally().served;
            loop.Finish();
        }
        wall += Seconds() - start;
        cpu += CpuSeconds() - startCpu;
    }
    GeneratePeople::seedOverride.reset();
    scenes::ResetRun();
    std::filesystem::remove_all(data);
    // For example, 600 simulated seconds in 0.5 s of wall time give 1200.
    state.counters["x_realtime"] = simulated / wall;
    // On a shared machine the wall clock also counts other programs' turns.
    state.counters["x_realtime_cpu"] = simulated / cpu;
    state.counters["served_per_day"] = static_cast<double>(served) / static_cast<double>(state.iterations());
}

void AutoplayDay51(benchmark::State& state) { Day51(state, true); }
void AutoplayDay51Idle(benchmark::State& state) { Day51(state, false); }

void BalanceAllLevels(benchmark::State& state) {
    const char* b = std::getenv("SNACK_BENCH_BINARY");
    // A variable that is set but empty counts as unset.
    std::string binary = b && *b ? b : SNACK_BINARY;
    const std::string out = Scratch("balance");
    for (auto _ : state) {
        std::vector<std::string> args = {binary, "balance", "--seeds", "4", "--out", out};
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, which must stay unchanged and alive
        // until the spawn call returns.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const double start = Seconds();
        // posix_spawn returns an error number instead of setting errno, and takes argv[0] as a
        // path without searching PATH.
        const bool started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        // The order matters: without a started child, pid is not valid to wait for. A child ended
        // by a signal counts as failed, as does a non-zero exit code.
        if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the balance run failed");
            // Leaves the loop rather than the function, so the output directory is still removed.
            break;
        }
        const double took = Seconds() - start;
        state.SetIterationTime(took);
        state.counters["seconds"] = took;
        // 51 levels, 4 seeds and 3 profiles make 612 days: a run of 61.2 s gives 100 ms a day. The
        // 3 must follow the number of profiles in the table.
        state.counters["ms_per_day"] = took * 1000 / (51.0 * 4 * 3);
    }
    std::filesystem::remove_all(out);
}

}  // namespace

BENCHMARK(AutoplayDay51)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AutoplayDay51Idle)->Unit(benchmark::kMillisecond)->Iterations(5);
// Manual time makes the benchmark report the span passed to SetIterationTime, from just before the
// spawn until the child has been waited for.
BENCHMARK(BalanceAllLevels)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
