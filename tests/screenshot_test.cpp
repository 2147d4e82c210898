// The built game, run as a player's machine would run it: headless, writing a
// screenshot, and replaying a recording twice to the same end.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Tests start the game binary as a child process through the shell and judge it from outside: by
// its exit code, by phrases in its output and by the files it leaves. RunGame builds the command
// and brings back a RunResult, Capture picks a number or hash out of the text, and LoadPicture
// turns a written image into a flat pixel array. A TempDir is declared before the run whose files
// it holds, so that they last until the checks have read them. An exitCode of -1 means that no
// pipe could be opened or that the shell did not exit normally.
struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs the game binary with arguments; stdout is captured, and stderr too when
// `withLog`. `cwd` (if given) is the working folder it is started in, and
// `launcher` (if given) goes before the binary, e.g. "env -u DISPLAY".
RunResult RunGame(const std::string& args, bool withLog = false, const std::string& cwd = "",
                  const std::string& launcher = "") {
    RunResult r;
    // The arguments are pasted in as they are, so callers must quote paths themselves.
    std::string command = std::string("\"") + SNACK_BINARY + "\" " + args + (withLog ? " 2>&1" : " 2>/dev/null");
    if (!launcher.empty()) command = launcher + " " + command;
    // The folder change goes in front last, so the launcher applies to the game alone: cd "/tmp/x"
    // && env -u DISPLAY "game" args. If the folder can't be entered, && keeps the game from
    // starting and the shell's failure code comes back.
    if (!cwd.empty()) command = "cd \"" + cwd + "\" && " + command;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
    int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux an exit code of 2 arrives as 512. A
    // shell killed by a signal has no exit code and is reported as -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // RGBA
};

// Returns false and leaves pic untouched when the file can't be loaded or converted.
bool LoadPicture(const fs::path& path, Picture& pic) {
    SDL_Surface* s = IMG_Load(path.string().c_str());
    if (!s) return false;
    // Converting fixes the layout at four bytes a pixel, so pictures compare equal whatever format
    // the loader chose for them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    pic.width = rgba->w;
    pic.height = rgba->h;
    pic.pixels.resize(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height));
    // Rows are copied one by one because pitch may be larger than width * 4. At a width of 1280
    // each copy takes 5120 bytes and leaves any padding behind.
    for (int y = 0; y < pic.height; ++y)
        std::memcpy(&pic.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width)],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(pic.width) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

// Gives the first group of the first match, so the pattern needs a pair of parentheses; no match
// gives an empty string. "last frame: 12 pictures" searched with the pattern used below yields
// "12".
std::string Capture(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

struct TempDir {
    fs::path path;
    TempDir() {
        // The test's name keeps tests of one run out of each other's folders. current_test_info()
        // is null outside a running test, so a TempDir must be made inside a test body.
        path = fs::temp_directory_path() /
               ("snack_shot_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an interrupted run could otherwise satisfy the checks for files that this
        // run should have written.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

const std::string kReplay = std::string(SNACK_SOURCE_DIR) + "/tests/data/replay_level41.txt";

}  // namespace

TEST(Screenshot, AHeadlessLevelWritesAPictureOfTheWindowSizeThatIsNotBlank) {
    TempDir dir;
    RunResult r = RunGame("--headless --level 41 --frames 30 --screenshot \"" + (dir / "shot.png") + "\" --data-dir \"" +
                          (dir / "data") + "\"");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("1280 x 720"), std::string::npos) << r.out;
    Picture pic;
    ASSERT_TRUE(LoadPicture(dir / "shot.png", pic)) << IMG_GetError();
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);
    std::set<std::uint32_t> colours(pic.pixels.begin(), pic.pixels.end());
    // The count tells two failures apart: a frame in which nothing was drawn, and a frame whose
    // drawing never reached the screenshot.
    std::string pictures = Capture(r.out, "last frame: ([0-9]+) pictures");
    ASSERT_FALSE(pictures.empty()) << r.out;
    EXPECT_NE(pictures, "0");
    EXPECT_GT(colours.size(), 1u) << pictures << " pictures drawn, yet the screenshot is one colour";
}

TEST(Screenshot, EveryPictureIsFoundWhereverTheGameIsStartedFrom) {
    TempDir dir;
    for (const char* level : {"1", "31", "41"}) {
        // The relative screenshot and data paths land in the temporary folder, which holds none of
        // the game's pictures, so the game has to find those without help from its working folder.
        RunResult r = RunGame(std::string("--headless --level ") + level + " --frames 5 --screenshot shot.png --data-dir data",
                              true, dir.path.string());
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.out.find("placeholder"), std::string::npos) << "level " << level << ":\n" << r.out;
    }
}

TEST(Screenshot, TheSameReplayTwiceEndsInTheSameSceneAndPicture) {
    TempDir dir;
    std::string hashes[2];
    Picture pics[2];
    for (int i = 0; i < 2; ++i) {
        // Each run gets a data folder of its own, so progress saved by the first can't change the
        // second.
        std::string n = std::to_string(i);
        RunResult r = RunGame("--headless --replay \"" + kReplay + "\" --screenshot \"" + (dir / ("run" + n + ".png")) +
                              "\" --data-dir \"" + (dir / ("data" + n)) + "\"");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("ran 600 frames of level 41"), std::string::npos) << r.out;
        hashes[i] = Capture(r.out, "scene hash ([0-9a-f]{16})");
        // Without this check two missing hashes would compare as equal.
        ASSERT_FALSE(hashes[i].empty()) << r.out;
        ASSERT_TRUE(LoadPicture(dir / ("run" + n + ".png"), pics[i]));
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(pics[0].width, 1280);
    // Compared with == inside EXPECT_TRUE, so a mismatch doesn't print values from the 921600
    // pixels.
    EXPECT_TRUE(pics[0].pixels == pics[1].pixels);
}

TEST(Screenshot, AMalformedReplayIsRefusedWithItsLineAndNothingRuns) {
    TempDir dir;
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // game reads it. The bad "tap" entry is the fourth line, the number the message must name.
    std::ofstream(dir / "bad.txt") << "snackstand-recording 1\nscreen 1280 720\nframe 1 0.1 0.1\ntap 1 3 4\n";
    RunResult r = RunGame("--headless --replay \"" + (dir / "bad.txt") + "\" --screenshot \"" + (dir / "x.png") +
                              "\" --data-dir \"" + (dir / "data") + "\"",
                          true);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("line 4"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST(Screenshot, ARecordedHeadlessRunReplaysToTheSameScene) {
    TempDir dir;
    RunResult plain = RunGame("--headless --level 41 --frames 90 --record \"" + (dir / "run.txt") + "\" --data-dir \"" +
                              (dir / "b") + "\"");
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    RunResult again = RunGame("--headless --replay \"" + (dir / "run.txt") + "\" --data-dir \"" + (dir / "c") + "\"");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    // The replay command names neither level nor frame count, so both must have come from the
    // recording.
    EXPECT_NE(again.out.find("ran 90 frames of level 41"), std::string::npos) << again.out;
    EXPECT_EQ(Capture(plain.out, "scene hash ([0-9a-f]{16})"), Capture(again.out, "scene hash ([0-9a-f]{16})"));
}

TEST(Screenshot, WithoutADisplayTheGameSaysSoAndRunsHeadlessWritingAPicture) {
    TempDir dir;
    // Neither --headless nor --screenshot is given: the game has to fall back by itself and write
    // the picture under its own default name in the working folder.
    RunResult r = RunGame("--level 1 --frames 5 --data-dir data", false, dir.path.string(),
                          "env -u DISPLAY -u WAYLAND_DISPLAY");
    const std::string& out = r.out;
    EXPECT_EQ(r.exitCode, 0) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("ran 5 frames of level 1 headless"), std::string::npos) << out;
    Picture pic;
    ASSERT_TRUE(LoadPicture(dir.path / "snackstand-headless.png", pic)) << out;
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);
}

// The window path (accelerated or software renderer on a real X server).
TEST(Screenshot, AWindowOnAVirtualDisplayDrawsTheSameSizedPicture) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // The -a option picks a free display number, so parallel runs don't collide. The virtual
    // screen of 1600 x 900 leaves room for a 1280 x 720 window.
    std::string command = "xvfb-run -a -s \"-screen 0 1600x900x24\" \"" + std::string(SNACK_BINARY) +
                          "\" --level 2 --frames 10 --screenshot \"" + (dir / "win.png") + "\" --data-dir \"" +
                          (dir / "data") + "\" >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_EQ(WEXITSTATUS(status), 0);
    Picture pic;
    ASSERT_TRUE(LoadPicture(dir / "win.png", pic));
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);
}

// The end of a run saves the progress once, and the summary counts in words.
TEST(Screenshot, ARunEndsWithOneSaveAndSaysHowManyFramesRan) {
    TempDir dir;
    RunResult r = RunGame("--headless --frames 1 --data-dir data", true, dir.path.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ran 1 frame of level 1 headless"), std::string::npos) << r.out;
    std::size_t saves = 0;
    // Each search starts one character past the last hit, or the same hit would be found forever.
    for (std::size_t at = r.out.find("SAVE"); at != std::string::npos; at = r.out.find("SAVE", at + 1)) ++saves;
    EXPECT_EQ(saves, 1u) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path / "data" / "PlayerPrefs.txt"));
}
