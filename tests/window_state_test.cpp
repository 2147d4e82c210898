// The window's size, place and full-screen state between runs: the file's
// format, what counts as damaged, and a size no screen can show.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/storage.h"
#include "engine/window_state.h"
#include "temp_data_dir.h"

namespace {

using engine::WindowState;

TEST(WindowStateFile, WritesAndReadsBackEveryField) {
    WindowState s;
    s.width = 1600;
    s.height = 900;
    s.positioned = true;
    // A negative place is valid, as on a screen left of the main one, so the sign must survive the
    // file.
    s.x = -40;
    s.y = 25;
    s.fullscreen = true;
    WindowState back;
    std::string why;
    ASSERT_TRUE(engine::ParseWindowState(engine::FormatWindowState(s), back, why)) << why;
    EXPECT_EQ(back, s);
    // `back` still holds true from the first reading, so this also shows that parsing clears the
    // flag when the file gives no position.
    s.positioned = false;
    ASSERT_TRUE(engine::ParseWindowState(engine::FormatWindowState(s), back, why)) << why;
    EXPECT_FALSE(back.positioned);
}

TEST(WindowStateFile, DamagedTextsAreRefusedWithTheirFault) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Most texts break one rule: a wrong first line, a missing size, a width too small (80), a
    // height too large (99999), a letter in a number (6o0). A second size line is refused even
    // though it is well formed by itself.
    for (const Case& c : {
             Case{"", "empty"},
             Case{"snackstand-kv 1\nsize 800 600\n", "not a window file"},
             Case{"snackstand-window 1\nfullscreen no\n", "no size"},
             Case{"snackstand-window 1\nsize 800\n", "unexpected"},
             Case{"snackstand-window 1\nsize 80 600\n", "the size must be"},
             Case{"snackstand-window 1\nsize 800 99999\n", "the size must be"},
             Case{"snackstand-window 1\nsize 800 6o0\n", "the size must be"},
             Case{"snackstand-window 1\nsize 800 600\nfullscreen maybe\n", "unexpected"},
             Case{"snackstand-window 1\nsize 800 600\nsize 900 700\n", "unexpected"},
             Case{"snackstand-window 1\nsize 800 600\nposition 1 2 3\n", "unexpected"},
             Case{"snackstand-window 1\nsize 800 600\n\x01\xff\n", "unexpected"},
         }) {
        WindowState out;
        // A width found in none of the texts, so a partly applied file would show.
        out.width = 1234;
        std::string why;
        EXPECT_FALSE(engine::ParseWindowState(c.text, out, why)) << c.text;
        // The fault is looked for inside the message, so the words around it may change freely.
        EXPECT_NE(why.find(c.fault), std::string::npos) << c.text << " -> " << why;
        EXPECT_EQ(out.width, 1234) << "a refused file changes nothing";
    }
}

TEST(WindowStateFile, ASizeLargerThanEveryScreenDoesNotFit) {
    WindowState s;
    s.width = 2400;
    s.height = 1000;
    // Each screen is tried by itself, not the desktop as a whole. 2400 x 1000 is too wide for the
    // first but fits 2560 x 1440. 2600 is wider than either, though side by side they span 4480.
    const std::vector<engine::Rect> screens{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    EXPECT_TRUE(engine::WindowStateFits(s, screens)) << "fits the second screen";
    s.width = 2600;
    s.height = 1200;
    EXPECT_FALSE(engine::WindowStateFits(s, screens));
    EXPECT_TRUE(engine::WindowStateFits(s, {})) << "no screens known: the limits alone";
}

TEST(WindowStateFile, LivesInItsOwnFileAndADamagedOneIsIgnoredWithAWarning) {
    ScopedDataDir data;
    WindowState s;
    EXPECT_FALSE(engine::LoadWindowState(s)) << "no file yet";
    // A missing file is normal on a first run and gives no warning. This has to be checked before
    // the damaged file below puts one in the log.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "Window"));
    s.width = 1000;
    s.height = 700;
    ASSERT_TRUE(engine::SaveWindowState(s));
    WindowState back;
    ASSERT_TRUE(engine::LoadWindowState(back));
    EXPECT_EQ(back, s);
    EXPECT_FALSE(std::filesystem::exists(data.PrefsPath())) << "the progress file is not touched";
    { std::ofstream(data.File(engine::kWindowStateFile)) << "snackstand-window 1\nsize lots\n"; }
    // The block above closed its stream, so the damaged text is on the disk before it is loaded.
    WindowState damaged;
    EXPECT_FALSE(engine::LoadWindowState(damaged));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "is damaged"));
    // Still the defaults: the caller can go on with the state it passed in.
    EXPECT_EQ(damaged, WindowState{});
}

}  // namespace
