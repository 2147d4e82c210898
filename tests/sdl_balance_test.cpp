// The balance report run as a person runs it: the built game plays the days in
// processes of its own and writes balance.csv and balance.png whole.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/balance_chart.h"
#include "temp_data_dir.h"

namespace fs = std::filesystem;

namespace {

// These tests check the balance report in two ways. Balance runs the game's balance command in a
// child process, and the tests then look at its exit code, its messages and the files in the out
// folder, with Read fetching whole files for comparison. The chart test skips the process and
// calls BalanceChartPng directly with made-up rows, decoding the image from memory to search it
// for known colours.
struct Ran {
    int exitCode = -1;
    std::string out;
};

// Error output is merged into the captured text, since the tests look for refusal messages in it.
// The exit code stays -1 if the pipe can't be opened or the shell ends abnormally.
Ran Balance(const std::string& args) {
    Ran r;
    const std::string command = std::string("\"") + SNACK_BINARY + "\" balance " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Binary mode keeps the bytes unchanged for exact comparison. A file that can't be opened reads as
// an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(BalanceReport, TwoLevelsTwoSeedsGiveTheSameCsvTwiceAndAChartThatShowsThem) {
    ScopedDataDir a, b;
    const std::string args = "--levels 1-2 --seeds 2 --profile skilled --jobs 2 --out ";
    const Ran first = Balance(args + a.dir), second = Balance(args + b.dir);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(second.exitCode, 0) << second.out;
    const std::string csv = Read(fs::path(a.dir) / "balance.csv");
    EXPECT_EQ(csv, Read(fs::path(b.dir) / "balance.csv"));
    // A header and a row per day, in level and seed order.
    std::istringstream lines(csv);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // Two levels times two seeds make four days, plus the header. With two jobs the days may
    // finish in another order, but the rows must not.
    ASSERT_EQ(rows.size(), 5u) << csv;
    EXPECT_EQ(rows[0], "level,seed,profile,customers,served,takings,goal,won,stars");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(rows[1].rfind("1,1,skilled,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[4].rfind("2,2,skilled,", 0), 0u) << rows[4];
    // Goal and won are neighbouring columns, so this one piece checks both the 150 and the 1.
    EXPECT_NE(rows[1].find(",150,1,"), std::string::npos) << "level 1 is won against its goal of 150: " << rows[1];
    EXPECT_NE(first.out.find("skilled: wins 2 of 2 levels"), std::string::npos) << first.out;

    SDL_Surface* loaded = IMG_Load((fs::path(a.dir) / "balance.png").string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    EXPECT_GE(png->w, 800);
    EXPECT_GE(png->h, 300);
    // A real picture: many colours (bars, stars, text), and the green of won bars.
    std::set<std::uint32_t> colours;
    int green = 0;
    for (int y = 0; y < png->h; ++y)
        for (int x = 0; x < png->w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch + x * 4;
            // Packs red, green and blue into one number and drops alpha, so pixels that differ
            // only in transparency count as one colour. The green 76, 175, 80 becomes 0x4CAF50.
            colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
            green += (p[0] == 76 && p[1] == 175 && p[2] == 80) ? 1 : 0;
        }
    SDL_FreeSurface(png);
    EXPECT_GT(colours.size(), 20u);
    EXPECT_GT(green, 500) << "bars of won levels";
    // Nothing but the two files is left behind.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(a.dir)) names.insert(e.path().filename().string());
    // The whole set is compared, so a leftover temporary file fails the test just as a missing
    // result does.
    EXPECT_EQ(names, (std::set<std::string>{"balance.csv", "balance.png"}));
}

TEST(BalanceChart, StarsOverATallBarStayInsideThePanelBelowItsTitle) {
    // A bar reaching nearly to the top of the scale, with three stars.
    std::vector<app::BalanceRow> rows = {{1, 1, "skilled", 12, 12, 199, 150, true, 3},
                                         {2, 1, "skilled", 10, 6, 60, 180, false, 0}};
    std::string png, why;
    ASSERT_TRUE(app::BalanceChartPng(rows, png, why)) << why;
    // SDL_RWFromConstMem reads from the string's own bytes, so png must stay alive and unchanged
    // until the image is decoded. The final 1 makes the loader close the stream, even when loading
    // fails.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    // The panel is the first row of white; the stars' gold must not come before it.
    int panelTop = -1, firstStar = -1;
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(img->pixels) + y * img->pitch + x * 4;
            // Rows run from the top down and -1 means not seen yet, so each variable keeps the
            // topmost row of its colour.
            if (panelTop < 0 && p[0] == 255 && p[1] == 255 && p[2] == 255) panelTop = y;
            if (firstStar < 0 && p[0] == 245 && p[1] == 197 && p[2] == 24) firstStar = y;
        }
    SDL_FreeSurface(img);
    // Both colours must have been found first: with panelTop still at -1 the last comparison would
    // hold without proving anything.
    ASSERT_GE(panelTop, 0);
    ASSERT_GE(firstStar, 0) << "the stars are drawn";
    EXPECT_GE(firstStar, panelTop) << "a star pokes out of the panel towards its title";
}

TEST(BalanceReport, AnOutFolderThatCannotBeWrittenIsRefusedBeforeAnyDayIsPlayed) {
    ScopedDataDir d;
    // An ordinary file stands where a parent folder is needed, so the folder below it can't be
    // created whatever rights the user has.
    const fs::path file = fs::path(d.dir) / "not-a-folder";
    std::ofstream(file) << "x";
    const Ran r = Balance("--levels 1-1 --seeds 1 --out " + (file / "report").string());
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find("can't be made"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("days played"), std::string::npos) << r.out;
    // The file in the way must keep its content; refusing must not replace it.
    EXPECT_EQ(Read(file), "x");
}

TEST(BalanceReport, BadOptionsExitWithTheUsageCodeAndAMessage) {
    // Zero seeds, a range from 0, a range up to 60 and an unknown profile. The checks are EXPECTs,
    // so one failing case doesn't hide the rest.
    for (const char* args : {"--seeds 0", "--levels 0-2", "--levels 40-60", "--profile expert"}) {
        const Ran r = Balance(args);
        EXPECT_EQ(r.exitCode, 2) << args << ": " << r.out;
        EXPECT_NE(r.out.find("snackstand: "), std::string::npos) << args << ": " << r.out;
    }
}
