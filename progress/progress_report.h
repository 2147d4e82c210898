// A readable summary of the saved progress, for people (the `progress`
// command). Reads the progress the way a game start would and says what that
// start would do with it (restore from the backup, keep a damaged copy, take a
// missing key from the backup), but changes nothing on disk.
#pragma once
#include <string>

std::string ProgressReport();
