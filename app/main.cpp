/*
 * Returns RunMain's result as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"

int main(int argc, char** argv) {
    // With argc 0, skipping nothing keeps the range valid.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return app::RunMain(args, std::cout, std::cerr);
}
