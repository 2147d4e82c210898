// A headless run loads only what it uses: a day that draws nothing and finds
// its glyph sizes in the cache loads none of SDL2_image, SDL2_ttf or
// SDL2_mixer (as the dynamic loader reports it); one that writes a
// screenshot loads the picture and font libraries it draws with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The game's error output (with the loader's report) of a run with `args`.
std::string LoaderReport(const std::string& args, const std::string& cache) {
    const std::string command = "XDG_CACHE_HOME='" + cache + "' LD_DEBUG=files '" + std::string(SNACK_BINARY) + "' " + args +
                                " 2>&1 >/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
        pclose(pipe);
    }
    return out;
}

bool Loads(const std::string& report, const char* library) { return report.find(std::string("file=") + library) != std::string::npos; }

}  // namespace

TEST(HeadlessWeight, AHeadlessDayLoadsNoPictureFontOrSoundLibrary) {
    const auto dir = std::filesystem::temp_directory_path() / ("snack_weight_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string cache = (dir / "cache").string();
    const std::string day = "--headless --level 41 --seed 1 --frames 600 --data-dir '" + (dir / "data").string() + "'";
    LoaderReport(day, cache);  // the first start measures the glyphs and keeps their sizes
    const std::string again = LoaderReport(day, cache);
    ASSERT_NE(again.find("file="), std::string::npos) << "the loader reported nothing:\n" << again;
    for (const char* lib : {"libSDL2_image", "libSDL2_ttf", "libSDL2_mixer"}) EXPECT_FALSE(Loads(again, lib)) << lib;

    const std::string shot = LoaderReport(day + " --screenshot '" + (dir / "shot.png").string() + "'", cache);
    EXPECT_TRUE(Loads(shot, "libSDL2_image"));
    EXPECT_TRUE(Loads(shot, "libSDL2_ttf"));  // glyphs are drawn with the font
    EXPECT_FALSE(Loads(shot, "libSDL2_mixer"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    std::filesystem::remove_all(dir);
}
