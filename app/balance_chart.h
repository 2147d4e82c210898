// The balance report's rows, their CSV and their chart: for each profile a
// panel with a bar per level (the day's takings, averaged over the seeds,
// with the lowest and highest as a whisker), the level's sales goal as a
// line across its bar, the bar's colour telling how many seeds won, and the
// stars reached drawn above it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct BalanceRow {
    int level = 0;
    std::uint32_t seed = 0;
    std::string profile;
    int customers = 0, served = 0, takings = 0, goal = 0;
    bool won = false;
    int stars = 0;
};

// "level,seed,profile,customers,served,takings,goal,won,stars" and a line per row.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);

// Draws the chart and encodes it as a PNG into `png`. False (and why) when it
// cannot be made: no rows, the font or the encoder missing.
bool BalanceChartPng(const std::vector<BalanceRow>& rows, std::string& png, std::string& why);

}  // namespace app
