// snack_monkey: runs the monkey (tools/monkey/monkey.h) on many levels and
// seeds at once, each run in a process of its own so a crash, a sanitizer
// report or a hang is caught, named and kept as a recording.
//
//   snack_monkey --seconds 60 [--jobs J] [--frames F] [--first-seed S] [--out DIR]
//   snack_monkey --minutes N ...                 the same, for N minutes
//   snack_monkey --level L --seed S [--frames F] [--record FILE]
//   snack_monkey --replay FILE                   replays with the checks
//   snack_monkey --minimise FILE --into FILE2    shrinks a failing recording
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "tools/monkey/monkey.h"

namespace {

namespace fs = std::filesystem;

// Kept apart from 1 and 2, which this tool returns for its own errors and for bad usage, so
// Signature knows when to look for a PROBLEM line in the log.
constexpr int kExitProblem = 3;  // a child found a problem (an invariant, a stuck state)

struct Settings {
    double seconds = 0;
    // 0 means one process for each online processor; Pool works the number out.
    int jobs = 0;
    std::uint32_t frames = 4000;
    // Optional, so that a seed of 0 given on the command line differs from no seed at all; without
    // one Pool derives a seed from the clock.
    std::optional<std::uint32_t> firstSeed;
    std::string out = "monkey-out";
    int level = 0;
    std::optional<std::uint32_t> seed;
    std::string record, replay, minimise, into;
    // Limits a child of the pool and a single replay while shrinking. A plain --level or --replay
    // run happens in the calling process and has no such limit.
    int hangSeconds = 120;
};

// The steady clock does not jump when the system time is set, so time limits hold. Only the
// difference between two readings means anything.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer. The new
// name is unique, which keeps runs in parallel processes out of each other's data; the caller
// removes the directory.
std::string TempDir() {
    std::string templ = (fs::temp_directory_path() / "snack-monkey-XXXXXX").string();
    if (!mkdtemp(templ.data())) {
        std::perror("snack_monkey: mkdtemp");
        std::exit(1);
    }
    return templ;
}

// A file that cannot be opened gives an empty string, so Signature then judges by the wait status
// alone.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a failure looks like, the same for every recording that shows it: the
// sanitizer's summary line, the signal, or the problem's kind and first words.
std::string Signature(int status, const std::string& log) {
    // The log is searched before the status, so a sanitizer message counts as a failure even when
    // the process went on and exited with 0. The order of the marks matters too: a SUMMARY line
    // wins over a "runtime error:" that stands earlier in the log.
    for (const char* mark : {"SUMMARY: AddressSanitizer:", "SUMMARY: UndefinedBehaviorSanitizer:", "runtime error:"}) {
        const std::size_t at = log.find(mark);
        // The text starts at the mark, so "a.cpp:12:3: runtime error: overflow" yields "runtime
        // error: overflow", without the place. If the log ends without a newline, the huge length
        // is cut to the end of the string.
        if (at != std::string::npos) return log.substr(at, log.find('\n', at) - at);
    }
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitProblem) {
        const std::size_t at = log.find("PROBLEM ");
        if (at != std::string::npos) {
            std::string line = log.substr(at, log.find('\n', at) - at);
            // Numbers change as a recording shrinks; the words stay.
            std::string words;
            // For example, "PROBLEM stuck at frame 1204: level 7" becomes "PROBLEM stuck at frame
            // : level ", which still matches when a shorter recording fails at frame 80.
            for (char c : line)
                if (!(c >= '0' && c <= '9')) words += c;
            return words;
        }
    }
    // The empty string is the mark of a clean run, and both Pool and Minimise test for it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    // Exit code 3 without a PROBLEM line in the log also ends up here, as "exit 3".
    return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// Signature searches the child's log for the leading "PROBLEM ", so that word and this one-line
// form must stay in step with it.
void PrintProblem(const monkey::Problem& p) {
    std::fprintf(stderr, "PROBLEM %s at frame %u: %s\n", p.kind.c_str(), p.frame, p.detail.c_str());
}

// Runs `body` in a child process with its stderr in `logPath`; returns the
// wait status, or -1 when it ran past `timeout` seconds (it is then killed).
int InChild(const std::string& logPath, int timeout, const std::function<int()>& body) {
    // Text still in the stdio buffers would be copied into the child by fork and written a second
    // time when the child flushes.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("snack_monkey: fork");
        std::exit(1);
    }
    if (pid == 0) {
        // Both output streams go into one log. O_TRUNC empties it first, because Minimise uses the
        // same path for each try and must not read the signature of the one before.
        const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        const int rc = body();
        // _exit does not flush stdio, and it skips the exit handlers and static destructors that
        // the child inherited from the parent, so the output has to be flushed by hand first.
        std::fflush(nullptr);
        _exit(rc);
    }
    const double start = Now();
    int status = 0;
    for (;;) {
        // WNOHANG returns at once while the child still runs, which lets the loop check the time
        // limit between two looks.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (Now() - start > timeout) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon; it is needed to leave no
            // zombie. The status is dropped, as -1 already tells the caller about the timeout.
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(20000);
    }
}

// One monkey run (in a child of the pool): streams the recording to `recordPath` as it
// goes (so a crash keeps it), removes it when the run was clean.
int PlayHere(int level, std::uint32_t seed, std::uint32_t frames, const std::string& recordPath, bool keep) {
    const std::string data = TempDir();
    std::FILE* file = std::fopen(recordPath.c_str(), "wb");
    monkey::FrameSink sink;
    // If the recording cannot be opened, the sink stays empty and the run is started all the same.
    if (file)
        sink = [file](const std::string& lines) {
            std::fwrite(lines.data(), 1, lines.size(), file);
            // Flushed after each write, since data handed to the kernel outlives a crash or a
            // SIGKILL, while data in the stdio buffer would be lost.
            std::fflush(file);
        };
    const monkey::RunOutcome out = monkey::Play(level, seed, frames, data, sink);
    if (file) std::fclose(file);
    std::error_code ec;
    // With an error code given, a failed clean-up throws nothing and cannot turn the run into a
    // failure.
    fs::remove_all(data, ec);
    // Pool finds this line in the child's log by its first word, "level ", and echoes it, so the
    // line must go on starting with it.
    std::printf("level %d seed %u: %u frames, %d scene loads, %d level starts, %d days won, ends in \"%s\"%s, scene hash %s\n",
                level, seed, out.framesRun, out.scenesLoaded, out.levelsStarted, out.daysWon, out.endScene.c_str(),
                out.quit ? " (told to quit)" : "", out.sceneHash.c_str());
    if (out.problem) {
        PrintProblem(*out.problem);
        return kExitProblem;
    }
    // Pool passes false, so only the recordings of failing runs stay in its directory. A run from
    // the command line passes true: the file is then the user's own, or /dev/null, which must not
    // be removed.
    if (!keep) fs::remove(recordPath, ec);
    return 0;
}

// Runs in whatever process calls it: --replay calls it directly, so a crash ends the tool itself,
// while Minimise wraps it in InChild to outlive crashes and hangs.
int ReplayInProcess(const app::Recording& rec) {
    const std::string data = TempDir();
    const monkey::RunOutcome out = monkey::Replay(rec, data);
    std::error_code ec;
    fs::remove_all(data, ec);
    std::printf("replayed %u frames, %d scene loads, ends in \"%s\", scene hash %s\n", out.framesRun, out.scenesLoaded,
                out.endScene.c_str(), out.sceneHash.c_str());
    if (out.problem) {
        PrintProblem(*out.problem);
        return kExitProblem;
    }
    return 0;
}

bool Load(const std::string& path, app::Recording& rec) {
    std::string error;
    if (app::LoadRecording(path, rec, error)) return true;
    std::fprintf(stderr, "snack_monkey: %s\n", error.c_str());
    return false;
}

// Replays the recording once to learn its signature, then lets monkey::Minimise try smaller
// candidates against that signature. Comparing signatures, not just pass or fail, keeps the
// shrinking from drifting to a different failure.
int Minimise(const Settings& s) {
    app::Recording rec;
    if (!Load(s.minimise, rec)) return 1;
    const std::string log = s.minimise + ".minimise.log";
    const int status = InChild(log, s.hangSeconds, [&] { return ReplayInProcess(rec); });
    // -1 is InChild's own value and no real wait status, so it must be tested before Signature
    // takes the status apart.
    const std::string wanted = status == -1 ? "hang" : Signature(status, ReadText(log));
    if (wanted.empty()) {
        std::fprintf(stderr, "snack_monkey: %s replays clean; nothing to shrink\n", s.minimise.c_str());
        return 1;
    }
    std::printf("shrinking %s (%zu frames, %zu events) while it fails with: %s\n", s.minimise.c_str(),
                rec.frames.size(), rec.events.size(), wanted.c_str());
    int tries = 0;
    // Each try costs a process, and one that hangs costs the full hangSeconds, so a recording of a
    // hang shrinks slowly.
    auto fails = [&](const app::Recording& candidate) {
        ++tries;
        const int st = InChild(log, s.hangSeconds, [&] { return ReplayInProcess(candidate); });
        return (st == -1 ? std::string("hang") : Signature(st, ReadText(log))) == wanted;
    };
    const app::Recording small = monkey::Minimise(rec, fails);
    std::error_code ec;
    fs::remove(log, ec);
    // Without --into, "run.txt" is written to "run.txt.min.txt" beside it, and the original stays
    // as it was.
    const std::string into = s.into.empty() ? s.minimise + ".min.txt" : s.into;
    std::ofstream out(into, std::ios::binary);
    out << "# Shrunk by snack_monkey --minimise from " << fs::path(s.minimise).filename().string() << " ("
        << rec.frames.size() << " frames) to " << small.frames.size() << " frames; it fails with:\n# " << wanted << "\n"
        << app::WriteRecording(small);
    std::printf("%d replays: %zu frames, %zu events, written to %s\n", tries, small.frames.size(), small.events.size(),
                into.c_str());
    return out ? 0 : 1;
}

// Runs (level, seed) pairs on `jobs` processes until the time is up.
int Pool(const Settings& s) {
    // sysconf returns -1 when it cannot tell, and the max turns that into one process.
    const int jobs = s.jobs > 0 ? s.jobs : std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    // Starts one second apart get first seeds 100 apart: a time ending in 000123 gives 12300. The
    // largest value, 99999900, fits in 32 bits. The seed is printed below so that the same series
    // can be run again.
    const std::uint32_t firstSeed =
        s.firstSeed ? *s.firstSeed : static_cast<std::uint32_t>(std::time(nullptr) % 1000000u) * 100u;
    fs::create_directories(s.out);
    std::printf("monkey: %d processes for %.0f s, %u frames a run, seeds from %u (again: --first-seed %u)\n", jobs,
                s.seconds, s.frames, firstSeed, firstSeed);
    struct Child {
        pid_t pid;
        int level;
        std::uint32_t seed;
        double start;
        std::string record, log;
    };
    std::vector<Child> running;
    const double end = Now() + s.seconds;
    // Numbers the starts and so picks both level and seed. As 7 and 51 share no factor, 51 starts
    // in a row visit each level once: n = 0, 1, 2 gives levels 1, 8, 15, and n = 8 gives 56 % 51 +
    // 1 = 6.
    std::uint32_t n = 0;
    int runs = 0, failures = 0;
    auto report = [&](const Child& c, int status, bool hung) {
        ++runs;
        const std::string log = ReadText(c.log);
        // A hung child was killed by this process, so its status would read as "signal 9"; the
        // flag names the real cause instead.
        const std::string sig = hung ? "hang (no end after " + std::to_string(s.hangSeconds) + " s)" : Signature(status, log);
        // The child's own summary line.
        const std::size_t at = log.find("level ");
        // A clean run has already removed its own recording, so dropping the log leaves nothing of
        // it behind.
        if (sig.empty()) {
            std::error_code ec;
            fs::remove(c.log, ec);
            return;
        }
        ++failures;
        std::printf("FAILED level %d seed %u: %s\n", c.level, c.seed, sig.c_str());
        std::printf("  recording: %s\n  log: %s\n", c.record.c_str(), c.log.c_str());
        std::printf("  again: snack_monkey --level %d --seed %u --frames %u --record FILE\n", c.level, c.seed, s.frames);
        std::printf("  shrink: snack_monkey --minimise %s --into tests/data/NAME.txt\n", c.record.c_str());
        // Prints at most the last 6000 bytes: a log of 10000 bytes is shown from offset 4000.
        if (at != std::string::npos || !log.empty()) {
            // The end of the child's messages: the sanitizer report or the problem.
            std::printf("---- %s (last lines)\n%s\n----\n", c.log.c_str(),
                        log.substr(log.size() > 6000 ? log.size() - 6000 : 0).c_str());
        }
    };
    // When the time is up no new child starts, but those still running are waited for, so the
    // whole can last longer than asked, by up to about hangSeconds.
    while (Now() < end || !running.empty()) {
        while (Now() < end && static_cast<int>(running.size()) < jobs) {
            // Every level in turn, in an order that visits all 51 quickly.
            const int level = 1 + static_cast<int>((n * 7u) % 51u);
            // Level and seed depend only on firstSeed and n, not on which child ends first, so the
            // same first seed starts the same series of pairs with any number of jobs.
            const std::uint32_t seed = firstSeed + n;
            ++n;
            // The pid stays 0 until fork has returned. The seed rises with each start, so no two
            // children of one pool share a file name.
            Child c{0, level, seed, Now(),
                    (fs::path(s.out) / ("level" + std::to_string(level) + "-seed" + std::to_string(seed) + ".txt")).string(),
                    (fs::path(s.out) / ("level" + std::to_string(level) + "-seed" + std::to_string(seed) + ".log")).string()};
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("snack_monkey: fork");
                return 1;
            }
            // Forked here and not through InChild, which would wait for its one child. The branch
            // must end in _exit: a child that fell through would carry on the pool's loop itself.
            if (pid == 0) {
                const int fd = open(c.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) {
                    dup2(fd, 1);
                    dup2(fd, 2);
                    close(fd);
                }
                const int rc = PlayHere(level, seed, s.frames, c.record, false);
                std::fflush(nullptr);
                _exit(rc);
            }
            c.pid = pid;
            running.push_back(c);
        }
        // The index moves on only when nothing was erased, since erasing shifts the next child
        // into the same place.
        for (std::size_t i = 0; i < running.size();) {
            int status = 0;
            const pid_t done = waitpid(running[i].pid, &status, WNOHANG);
            // waitpid gives 0 only while the child still runs, so one that has just ended is
            // judged by its own status, however long it took.
            const bool hung = done == 0 && Now() - running[i].start > s.hangSeconds;
            if (hung) {
                kill(running[i].pid, SIGKILL);
                waitpid(running[i].pid, &status, 0);
            }
            if (done == running[i].pid || hung) {
                const std::string log = ReadText(running[i].log);
                const std::size_t at = log.find("level ");
                // Must come before report, which deletes the log of a clean run. The + 1 takes the
                // newline along.
                if (at != std::string::npos) std::printf("%s", log.substr(at, log.find('\n', at) - at + 1).c_str());
                report(running[i], status, hung);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        usleep(20000);
    }
    std::printf("monkey: %d runs, %d failed\n", runs, failures);
    return failures == 0 ? 0 : 1;
}

void Usage() {
    std::printf(
        "snack_monkey --seconds S | --minutes N  [--jobs J] [--frames F] [--first-seed S] [--out DIR]\n"
        "snack_monkey --level L --seed S [--frames F] [--record FILE]\n"
        "snack_monkey --replay FILE\n"
        "snack_monkey --minimise FILE [--into FILE]\n");
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Moves the caller's index onto the value, so the loop's own ++i then lands on the next
    // option: for "--jobs 4", i goes from 0 to 1 here and to 2 in the loop.
    auto value = [&](std::size_t& i) -> std::string {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "snack_monkey: %s needs a value\n", args[i].c_str());
            std::exit(2);
        }
        return args[++i];
    };
    // stoi, stoul and stod throw for text that is no number and for numbers out of range; both
    // errors derive from std::exception.
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--seconds") s.seconds = std::stod(value(i));
            else if (a == "--minutes") s.seconds = 60 * std::stod(value(i));
            else if (a == "--jobs") s.jobs = std::stoi(value(i));
            else if (a == "--frames") s.frames = static_cast<std::uint32_t>(std::stoul(value(i)));
            else if (a == "--first-seed") s.firstSeed = static_cast<std::uint32_t>(std::stoul(value(i)));
            else if (a == "--out") s.out = value(i);
            else if (a == "--level") s.level = std::stoi(value(i));
            else if (a == "--seed") s.seed = static_cast<std::uint32_t>(std::stoul(value(i)));
            else if (a == "--record") s.record = value(i);
            else if (a == "--replay") s.replay = value(i);
            else if (a == "--minimise") s.minimise = value(i);
            else if (a == "--into") s.into = value(i);
            else if (a == "--hang-seconds") s.hangSeconds = std::stoi(value(i));
            else if (a == "--help") {
                Usage();
                return 0;
            } else {
                std::fprintf(stderr, "snack_monkey: unknown option %s\n", a.c_str());
                Usage();
                return 2;
            }
        }
    } catch (const std::exception&) {
        std::fprintf(stderr, "snack_monkey: a value is not a number\n");
        return 2;
    }
    // The order sets which mode wins when several are given: shrinking, then replay, then a single
    // level, then the pool.
    if (!s.minimise.empty()) return Minimise(s);
    if (!s.replay.empty()) {
        app::Recording rec;
        if (!Load(s.replay, rec)) return 1;
        return ReplayInProcess(rec);
    }
    if (s.level > 0) {
        if (s.level > 51) {
            std::fprintf(stderr, "snack_monkey: levels are 1 to 51\n");
            return 2;
        }
        // /dev/null swallows the stream, so PlayHere needs no special case for a run without a
        // recording.
        const std::string record = s.record.empty() ? "/dev/null" : s.record;
        return PlayHere(s.level, s.seed.value_or(1), s.frames, record, true);
    }
    if (s.seconds > 0) return Pool(s);
    Usage();
    return 2;
}
