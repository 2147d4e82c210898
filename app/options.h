// The game's command line: what to start and how. Parsing is pure so it can be
// tested without starting anything; main() prints the message and exits.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 51;
constexpr int kDefaultHeadlessFrames = 120;

enum class Command {
    Play,      // run the game
    Progress,  // print the saved progress
    Balance,   // play levels with the autoplay and report how they went
};

// `snackstand balance`: which days to play and where the report goes.
struct BalanceOptions {
    int firstLevel = 1;
    int lastLevel = 51;
    int seeds = 4;                 // seeds 1..seeds for every level
    std::vector<std::string> profiles;  // empty: every profile
    std::string out = ".";         // folder of balance.csv and balance.png
    int jobs = 0;                  // days played at once; 0: one per core
};

struct Options {
    Command command = Command::Play;
    int level = 0;           // 0: not chosen (the start menu in a window, else level 1 or a replay's own level)
    bool menu = false;       // start at the start menu, with or without a window
    bool headless = false;   // no window; fixed frame time
    int frames = 0;          // 0: the default (headless 120, window until closed)
    std::string screenshot;  // PNG written after the last frame; empty: none
    std::string dataDir;     // empty: the per-user default
    std::string record;      // write a recording of the run here; empty: none
    std::string replay;      // play this recording back; empty: none
    // Seed of the customers' generator at every level start; none: the clock's
    // whole seconds since the start (or a replay's own seed).
    std::optional<std::uint32_t> seed;
    bool help = false;
    // The autoplay profile playing the day (--autoplay[=PROFILE]); empty: a person plays.
    std::string autoplay;
    BalanceOptions balance;

    // How many frames to run; 0 means until the window is closed.
    int FrameLimit() const { return frames > 0 ? frames : (headless ? kDefaultHeadlessFrames : 0); }
};

struct ParseResult {
    Options options;
    bool ok = true;
    std::string error;  // what was wrong, when !ok
};

// `args` are the arguments after the program name. Both "--level 3" and
// "--level=3" are accepted; a repeated option takes its last value. The word
// "progress" first selects the progress command, which takes only --data-dir;
// "balance" selects the balance report, which takes only its own options.
ParseResult ParseOptions(const std::vector<std::string>& args);
ParseResult ParseOptions(int argc, const char* const* argv);

std::string Usage();

}  // namespace app
