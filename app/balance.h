// `snackstand balance`: the autoplay plays a range of levels headless, several
// seeds each, for one profile or all of them, one whole process per day on
// every core (the game keeps process-wide state, so one day a process), and
// the results go to balance.csv and a chart, balance.png.
#pragma once
#include <iosfwd>

#include "app/options.h"

namespace app {

int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
