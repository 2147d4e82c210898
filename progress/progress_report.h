// A readable summary of the saved progress, for people (the `progress`
// command). Loads the progress the way the game does, so a damaged file is
// restored from the backup copy and rewritten, exactly as a game start would.
#pragma once
#include <string>

std::string ProgressReport();
