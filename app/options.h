// The game's command line: what to start and how. Parsing is pure so it can be
// tested without starting anything; main() prints the message and exits.
#pragma once
#include <string>
#include <vector>

namespace app {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 51;
constexpr int kDefaultHeadlessFrames = 120;

struct Options {
    int level = 0;           // 0: start at the menu
    bool headless = false;   // no window; fixed frame time
    int frames = 0;          // 0: the default (headless 120, window until closed)
    std::string screenshot;  // PNG written after the last frame; empty: none
    std::string dataDir;     // empty: the per-user default
    bool help = false;

    // How many frames to run; 0 means until the window is closed.
    int FrameLimit() const { return frames > 0 ? frames : (headless ? kDefaultHeadlessFrames : 0); }
};

struct ParseResult {
    Options options;
    bool ok = true;
    std::string error;  // what was wrong, when !ok
};

// `args` are the arguments after the program name. Both "--level 3" and
// "--level=3" are accepted; a repeated option takes its last value.
ParseResult ParseOptions(const std::vector<std::string>& args);
ParseResult ParseOptions(int argc, const char* const* argv);

std::string Usage();

}  // namespace app
