#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"

// SDL's video and audio drivers load system libraries and unload them at quit
// while those still hold small allocations; in a sanitizer build the leak
// checker would report them as the game's. The game's own code is leak checked
// by the tests that do not start SDL.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return app::RunMain(args, std::cout, std::cerr);
}
