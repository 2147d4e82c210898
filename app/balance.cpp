/*
 * Plays a grid of profiles, levels and seeds by starting this same program once per day, then
 * writes a table, a chart and a short report. RunBalance checks the output folder first, keeps a
 * limited number of child processes going, and collects their stdout with poll. When a child's
 * output ends, the child is reaped and its text goes through ParseSummary; a day that gives no
 * valid summary is played once more before it counts as failed. Results are stored by the day's
 * place in the grid, so the order in which children finish does not show in the output.
 */
#include "app/balance.h"

#include <ostream>

#include "app/run.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <thread>

#include "app/autoplay_run.h"
#include "app/balance_chart.h"
#include "autoplay/profile.h"
#include "engine/storage.h"

extern char** environ;
#endif

namespace app {

#ifdef __EMSCRIPTEN__

int RunBalance(const BalanceOptions&, std::ostream&, std::ostream& err) {
    err << "snackstand: the balance report plays many days in processes of their own; the browser has none\n";
    return kExitFailed;
}

#else

namespace {

struct Day {
    int level = 0;
    std::uint32_t seed = 0;
    std::string profile;
    // Also names the day's own data folder, so it must be unique within a run.
    int order = 0;  // where its row goes
};

// One day being played by a process of its own.
struct Running {
    Day day;
    pid_t pid = -1;
    int out = -1;  // the read end of its stdout
    std::string text;
    // 0 for the first try, 1 for the single retry.
    int attempt = 0;
};

// Follows the link Linux keeps to the running program; empty if it can't be read, and RunBalance
// then gives up before making a scratch folder.
std::string OwnExecutable() {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Starts `exe` with `args`, its stdout into a pipe, stderr and stdin on /dev/null.
bool Spawn(const std::string& exe, const std::vector<std::string>& args, Running& r, std::string& why) {
    int fds[2];
    // Close-on-exec keeps the pipe's ends out of the other children. A child holding a copy of
    // another day's write end would keep that pipe open, and its end would be seen only when that
    // child exited too. The copy made onto stdout below does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("can't make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The pointers refer to the strings in exe and args, which stay alive for the whole call; the
    // list has to end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read end would never report end of file.
    close(fds[1]);
    // posix_spawn returns the error number itself, so the message comes from rc and not from
    // errno.
    if (rc != 0) {
        close(fds[0]);
        why = "can't start " + exe + ": " + std::strerror(rc);
        return false;
    }
    r.pid = pid;
    r.out = fds[0];
    // The text belongs to this attempt alone; what a failed first try printed must not reach the
    // parser again.
    r.text.clear();
    return true;
}

// The output folder exists (or is made) and takes a file: checked before the
// first day is played, so a long run is not lost to a typo at its end.
bool CanWrite(const std::string& folder, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The result of making the folder is not checked by itself: what counts is whether a folder is
    // there afterwards.
    if (!std::filesystem::is_directory(folder, ec)) {
        why = "the folder " + folder + " does not exist and can't be made";
        return false;
    }
    const std::string probe = folder + "/.balance-write-test";
    std::string error;
    if (!engine::Storage::ReplaceFile(probe, "", &error)) {
        why = "can't write into " + folder + ": " + error;
        return false;
    }
    std::filesystem::remove(probe, ec);
    return true;
}

void Progress(std::ostream& err, bool bar, int done, int total) {
    if (!bar) return;
    constexpr int kWidth = 40;
    // Whole cells, rounded down: 3 of 10 days fill 12 of the 40.
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    // The carriage return goes back to the start of the line, so each call draws over the last
    // one; the newline comes only with the final day.
    err << "\rbalance [" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << "/" << total << " days"
        << std::flush;
    if (done == total) err << "\n";
}

// Only rounds for printing, so 249.6 becomes "250"; the caller has already divided by the number
// of days.
std::string Mean(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// What the report says about each profile: the levels it wins on most seeds,
// with their stars, and the ones it does not, with the figures.
void Report(const std::vector<BalanceRow>& rows, const std::vector<std::string>& profiles, int seeds,
            std::ostream& out) {
    for (const std::string& profile : profiles) {
        struct Level {
            int days = 0, wins = 0, stars = 0, served = 0, customers = 0;
            double takings = 0;
            int goal = 0;
        };
        // Ordered by level, so both lists run upwards whatever the order of the rows.
        std::map<int, Level> levels;
        for (const BalanceRow& r : rows) {
            if (r.profile != profile) continue;
            Level& l = levels[r.level];
            ++l.days;
            l.wins += r.won ? 1 : 0;
            l.stars += r.stars;
            l.served += r.served;
            l.customers += r.customers;
            l.takings += r.takings;
            // The goal is not averaged: the last row read for a level supplies it.
            l.goal = r.goal;
        }
        std::string won, lost;
        int wonCount = 0;
        for (const auto& [level, l] : levels) {
            // A strict majority of the days that were played: 2 wins of 3 count, 2 of 4 do not.
            // Days that failed have no row here and weigh on neither side.
            if (2 * l.wins > l.days) {
                ++wonCount;
                const double stars = static_cast<double>(l.stars) / l.days;
                char buf[64];
                std::snprintf(buf, sizeof buf, "%s%d (%.1f stars)", won.empty() ? "" : ", ", level, stars);
                won += buf;
            } else {
                lost += "  level " + std::to_string(level) + ": won " + std::to_string(l.wins) + " of " +
                        std::to_string(l.days) + ", takings " + Mean(l.takings / l.days) + " on average against a goal of " +
                        std::to_string(l.goal) + ", served " + std::to_string(l.served) + " of " +
                        std::to_string(l.customers) + " customers\n";
            }
        }
        out << profile << ": wins " << wonCount << " of " << levels.size() << " levels on most of " << seeds
            << " seeds\n";
        if (!won.empty()) out << "  won: " << won << "\n";
        if (!lost.empty()) out << "  not won on most seeds (" << profile << " cannot win these as it plays now):\n" << lost;
    }
}

}  // namespace

int RunBalance(const BalanceOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<std::string> profiles = o.profiles;
    // No profile named means all of them, in the order autoplay lists them.
    if (profiles.empty()) {
        std::size_t n = 0;
        const autoplay::Profile* all = autoplay::Profiles(n);
        for (std::size_t i = 0; i < n; ++i) profiles.emplace_back(all[i].name);
    }
    std::string why;
    if (!CanWrite(o.out, why)) {
        err << "snackstand: balance: " << why << "\n";
        return kExitUsage;
    }
    const std::string exe = OwnExecutable();
    if (exe.empty()) {
        err << "snackstand: balance: can't find the game's own program to play the days with\n";
        return kExitFailed;
    }
    std::error_code ec;
    std::filesystem::path scratch = std::filesystem::temp_directory_path(ec) / "snackstand-balance-XXXXXX";
    // mkdtemp replaces the six X's in place, so from here on scratchName is the real folder.
    std::string scratchName = scratch.string();
    if (ec || !mkdtemp(scratchName.data())) {
        err << "snackstand: balance: can't make a scratch folder for the days' progress files\n";
        return kExitFailed;
    }

    std::deque<Day> todo;
    // Numbers the days by profile, then level, then seed. With 2 profiles, levels 1 to 3 and 4
    // seeds there are 24 days, and the second profile's level 2, seed 1 is number 16.
    int order = 0;
    for (const std::string& profile : profiles)
        for (int level = o.firstLevel; level <= o.lastLevel; ++level)
            for (int seed = 1; seed <= o.seeds; ++seed) todo.push_back({level, static_cast<std::uint32_t>(seed), profile, order++});
    const int total = order;
    // hardware_concurrency may answer 0 when it can't tell; the lower bound of 1 keeps the loop
    // below moving.
    const int jobs = std::max(1, o.jobs > 0 ? o.jobs : static_cast<int>(std::thread::hardware_concurrency()));
    const bool bar = isatty(STDERR_FILENO) == 1;

    // Both are indexed by the day's order; have tells a played day from a row that was never
    // filled.
    std::vector<BalanceRow> rows(static_cast<std::size_t>(total));
    std::vector<bool> have(static_cast<std::size_t>(total), false);
    std::vector<Running> running;
    std::vector<std::string> failures;
    int done = 0;
    // Starts one attempt. A process that can't be started is a failure at once, without a retry,
    // and counts as done so that the total is still reached.
    auto start = [&](Running r) {
        // A folder for each attempt, such as day16-0 and then day16-1: days running side by side
        // share no progress file, and a retry starts fresh.
        const std::string dataDir = scratchName + "/day" + std::to_string(r.day.order) + "-" + std::to_string(r.attempt);
        const std::vector<std::string> args = {"--autoplay=" + r.day.profile, "--headless", "--level",
                                               std::to_string(r.day.level), "--seed", std::to_string(r.day.seed),
                                               "--data-dir", dataDir};
        std::string whyNot;
        if (!Spawn(exe, args, r, whyNot)) {
            failures.push_back(whyNot);
            ++done;
            return;
        }
        running.push_back(std::move(r));
    };
    Progress(err, bar, 0, total);
    while (!todo.empty() || !running.empty()) {
        while (!todo.empty() && static_cast<int>(running.size()) < jobs) {
            Running r;
            r.day = todo.front();
            todo.pop_front();
            start(std::move(r));
        }
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        // fds[i] belongs to running[i]; the loop below relies on this and erases from both
        // together.
        for (const Running& r : running) fds.push_back({r.out, POLLIN, 0});
        // An interrupted poll goes on: revents are still 0, so the pass below reads nothing and
        // the outer loop polls again.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        // Days started in this pass (a retry) join the next poll.
        for (std::size_t i = 0; i < fds.size();) {
            Running& r = running[i];
            bool ended = false;
            // A hang-up can be reported without readable data, and only a read then shows the end.
            // One read per pass is enough, since poll reports at once whatever is left over.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                const ssize_t n = read(r.out, buf, sizeof buf);
                if (n > 0) r.text.append(buf, static_cast<std::size_t>(n));
                else if (n == 0 || errno != EINTR) ended = true;
            }
            if (!ended) {
                ++i;
                continue;
            }
            close(r.out);
            int status = 0;
            // Waits out the rest of the child's exit and collects its status, so no zombie is
            // left; a signal during the wait only repeats it.
            while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
            }
            DaySummary s;
            // The level and seed must match the day asked for. A day stopped at its limit still
            // prints a full summary, so it is accepted here and counts as a day not won.
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && ParseSummary(r.text, s) &&
                            s.level == r.day.level && s.seed == r.day.seed;
            // Moved out before the erase, after which r no longer refers to this day. The next day
            // slides into slot i, so i is not advanced.
            Running finished = std::move(r);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
            if (ok) {
                rows[static_cast<std::size_t>(finished.day.order)] = {s.level,  s.seed, finished.day.profile,
                                                                     s.customers, s.served, s.takings,
                                                                     s.goal,  s.won,  s.stars};
                have[static_cast<std::size_t>(finished.day.order)] = true;
                ++done;
            } else if (finished.attempt == 0) {
                finished.attempt = 1;  // once more, in case the machine was short of something
                // Takes the place just freed, so the limit on jobs still holds.
                start(std::move(finished));
                continue;
            } else {
                failures.push_back("level " + std::to_string(finished.day.level) + ", seed " +
                                   std::to_string(finished.day.seed) + ", " + finished.day.profile +
                                   ": the day did not play to its summary");
                ++done;
            }
            Progress(err, bar, done, total);
        }
    }
    std::filesystem::remove_all(scratchName, ec);

    // Drops the days without a result and keeps the others in grid order.
    std::vector<BalanceRow> played;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (have[i]) played.push_back(rows[i]);
    for (const std::string& f : failures) err << "snackstand: balance: " << f << "\n";
    if (played.empty()) {
        err << "snackstand: balance: no day was played; nothing written\n";
        return kExitFailed;
    }
    std::string png;
    // The chart is made before either file is written, so a failure to draw leaves earlier results
    // in the folder alone.
    if (!BalanceChartPng(played, png, why)) {
        err << "snackstand: balance: " << why << "; nothing written\n";
        return kExitFailed;
    }
    const std::string csvPath = o.out + "/balance.csv", pngPath = o.out + "/balance.png";
    std::string error;
    if (!engine::Storage::ReplaceFile(csvPath, BalanceCsv(played), &error) ||
        !engine::Storage::ReplaceFile(pngPath, png, &error)) {
        err << "snackstand: balance: " << error << "\n";
        return kExitFailed;
    }
    Report(played, profiles, o.seeds, out);
    out << "snackstand: balance: " << played.size() << " days played; wrote " << csvPath << " and " << pngPath << "\n";
    // Files and report are made from the days that worked, but a single failed day still makes the
    // exit code a failure.
    return failures.empty() ? kExitOk : kExitFailed;
}

#endif

}  // namespace app
