// The game's command line, start to finish: parses the options, picks the
// backend (a window, or headless when asked or when there is no display), runs
// the loop and writes the screenshot and the recording. main() is only this.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the run could not start or an output could not be written
constexpr int kExitUsage = 2;   // a bad option or value

// Name of the picture a headless run writes when it fell back from a window
// and no --screenshot was given.
constexpr const char* kFallbackScreenshot = "snackstand-headless.png";

// The last save of a run that ends: the settings object of the game saves
// when it hears the quit; without one (no scene set it up) this saves.
void FlushAtQuit();

// True when a window can be shown: DISPLAY or WAYLAND_DISPLAY is set.
bool HaveDisplay();

// `args` are the arguments after the program name; messages go to out and err.
int RunMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
