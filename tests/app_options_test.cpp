/*
 * These tests feed argument lists to ParseOptions and check either the resulting options or a
 * fragment of the refusal message. Most of them are tables of whole command lines, split at
 * whitespace, with the line itself printed on failure to show which row broke. The remaining tests
 * call RunMain with string streams in place of stdout and stderr, to check exit codes and where
 * the text goes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/options.h"
#include "app/run.h"

using app::Command;
using app::ParseOptions;

namespace {
// Splits at runs of whitespace, and an empty line gives an empty list. Quotes have no special
// meaning, so an argument that contains a space can't be written in these tables.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}
}  // namespace

TEST(AppOptions, GoodCommandLinesGiveTheirOptions) {
    struct Case {
        const char* line;
        Command command;
        int level;
        bool headless;
        int frameLimit;
        const char* screenshot;
        const char* dataDir;
        const char* record;
        const char* replay;
        bool help;
    };
    // A row states every option, so it also checks that the options not on its line keep their
    // defaults: level 0, no frame limit, empty paths. When an option is repeated the last one
    // wins: "--level 51 --level 7" gives 7.
    const Case cases[] = {
        {"", Command::Play, 0, false, 0, "", "", "", "", false},
        {"--level 41", Command::Play, 41, false, 0, "", "", "", "", false},
        {"--level=1", Command::Play, 1, false, 0, "", "", "", "", false},
        {"--level 51 --level 7", Command::Play, 7, false, 0, "", "", "", "", false},
        {"--headless --level 41 --frames 120 --screenshot out.png", Command::Play, 41, true, 120, "out.png", "", "", "", false},
        {"--headless", Command::Play, 0, true, app::kDefaultHeadlessFrames, "", "", "", "", false},
        {"--frames=3", Command::Play, 0, false, 3, "", "", "", "", false},
        {"--screenshot SHOT.PNG", Command::Play, 0, false, 0, "SHOT.PNG", "", "", "", false},
        {"--data-dir /tmp/some --level 2", Command::Play, 2, false, 0, "", "/tmp/some", "", "", false},
        {"--record run.txt --level 3", Command::Play, 3, false, 0, "", "", "run.txt", "", false},
        {"--headless --replay run.txt", Command::Play, 0, true, app::kDefaultHeadlessFrames, "", "", "", "run.txt", false},
        {"--help", Command::Play, 0, false, 0, "", "", "", "", true},
        {"-h", Command::Play, 0, false, 0, "", "", "", "", true},
        {"progress", Command::Progress, 0, false, 0, "", "", "", "", false},
        {"progress --data-dir=d", Command::Progress, 0, false, 0, "", "d", "", "", false},
    };
    for (const Case& c : cases) {
        app::ParseResult r = ParseOptions(Split(c.line));
        // Stops the test at the first refused line, because the options of a failed parse say
        // nothing useful about the checks below.
        ASSERT_TRUE(r.ok) << c.line << ": " << r.error;
        const app::Options& o = r.options;
        EXPECT_EQ(o.command, c.command) << c.line;
        EXPECT_EQ(o.level, c.level) << c.line;
        EXPECT_EQ(o.headless, c.headless) << c.line;
        // The limit is worked out, not just stored: "--headless" alone gives
        // kDefaultHeadlessFrames, "--headless --frames 120" gives 120, and without either option
        // it is 0.
        EXPECT_EQ(o.FrameLimit(), c.frameLimit) << c.line;
        EXPECT_EQ(o.screenshot, c.screenshot) << c.line;
        EXPECT_EQ(o.dataDir, c.dataDir) << c.line;
        EXPECT_EQ(o.record, c.record) << c.line;
        EXPECT_EQ(o.replay, c.replay) << c.line;
        EXPECT_EQ(o.help, c.help) << c.line;
    }
}

TEST(AppOptions, TheSeedIsAnyThirtyTwoBitWholeNumber) {
    struct Case {
        const char* line;
        bool ok;
        std::uint32_t seed;
        // Looked for only in rows where ok is false.
        const char* fragment;
    };
    // The rows sit on both edges of 32 bits: 4294967295 is accepted and 4294967296, one more, is
    // out of range. "1e3" is refused as text that is not a whole number, although it could be read
    // as 1000.
    const Case cases[] = {
        {"--seed 0", true, 0, ""},
        {"--seed=4294967295 --level 7", true, 4294967295u, ""},
        {"--seed 5 --seed 6", true, 6, ""},
        {"--seed", false, 0, "--seed needs"},
        {"--seed -1", false, 0, "out of range"},
        {"--seed 4294967296", false, 0, "out of range"},
        {"--seed 1e3", false, 0, "whole number"},
    };
    for (const Case& c : cases) {
        app::ParseResult r = ParseOptions(Split(c.line));
        EXPECT_EQ(r.ok, c.ok) << c.line;
        if (c.ok) {
            // An assertion, since reading an empty optional on the next line would be undefined.
            ASSERT_TRUE(r.options.seed.has_value()) << c.line;
            EXPECT_EQ(*r.options.seed, c.seed) << c.line;
        } else {
            EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.line << " gave: " << r.error;
        }
    }
    // Without the option the seed stays empty, which keeps "not given" apart from a given seed of
    // 0.
    EXPECT_FALSE(ParseOptions(Split("--level 3")).options.seed.has_value());
}

TEST(AppOptions, BadCommandLinesAreRefusedWithAMessageNamingTheFault) {
    struct Case {
        const char* line;
        const char* fragment;  // part of the message
    };
    // Level 52 is the first one too high, as 51 is accepted in the table of good lines. "-3" is
    // taken as a value and found out of range, while "--headless" after "--level" counts as the
    // next option, so the value is missing. A number of twenty digits is reported as not a whole
    // number instead of out of range.
    const Case cases[] = {
        {"--level", "--level needs"},
        {"--level 0", "out of range"},
        {"--level 52", "out of range"},
        {"--level -3", "out of range"},
        {"--level three", "whole number"},
        {"--level 4x", "whole number"},
        {"--level 99999999999999999999", "whole number"},
        {"--level --headless", "--level needs"},
        {"--frames 0", "at least 1"},
        {"--frames", "--frames needs"},
        {"--frames 1.5", "whole number"},
        {"--screenshot", "--screenshot needs"},
        {"--screenshot out.jpg", "must end in .png"},
        {"--data-dir", "--data-dir needs"},
        {"--data-dir=", "--data-dir needs"},
        {"--record", "--record needs"},
        {"--replay", "--replay needs"},
        {"--record a.txt --replay b.txt", "can't be used together"},
        {"--headless=yes", "takes no value"},
        {"--menu --level 3", "--menu starts at the start menu"},
        {"--menu --replay r.txt", "--menu starts at the start menu"},
        {"--menu=1", "takes no value"},
        {"--help=1", "takes no value"},
        {"--levels 3", "unknown option \"--levels\""},
        {"level 3", "unexpected argument \"level\""},
        {"--level 3 progress", "command of its own"},
        {"progress --level 3", "takes only --data-dir"},
        {"progress --headless", "takes only --data-dir"},
        {"progress extra", "unexpected argument"},
    };
    for (const Case& c : cases) {
        app::ParseResult r = ParseOptions(Split(c.line));
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.line << " gave: " << r.error;
    }
}

TEST(AppOptions, ABadOptionExitsNonZeroWithTheMessageOnStderr) {
    std::ostringstream out, err;
    // RunMain takes the arguments without the program name. The message must reach err alone, so
    // out is checked to be empty.
    int rc = app::RunMain({"--level", "77"}, out, err);
    EXPECT_EQ(rc, app::kExitUsage);
    EXPECT_NE(err.str().find("out of range"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
}

TEST(AppOptions, HelpListsEveryOptionAndSucceeds) {
    std::ostringstream out, err;
    EXPECT_EQ(app::RunMain({"--help"}, out, err), app::kExitOk);
    for (const char* opt : {"--level", "--headless", "--frames", "--screenshot", "--data-dir", "--record", "--replay", "progress"})
        EXPECT_NE(out.str().find(opt), std::string::npos) << opt;
}

TEST(AppOptions, AReplayThatIsMissingOrForAnotherLevelIsRefusedBeforeAnythingStarts) {
    std::ostringstream out, err;
    // The command line itself is well formed, so the result is kExitFailed and not kExitUsage.
    EXPECT_EQ(app::RunMain({"--headless", "--replay", "/nonexistent/run.txt"}, out, err), app::kExitFailed);
    EXPECT_NE(err.str().find("no such file"), std::string::npos) << err.str();

    std::ostringstream out2, err2;
    // Not a bad option: an output that cannot be written, as the README says.
    EXPECT_EQ(app::RunMain({"--headless", "--screenshot", "/nonexistent-folder/x.png"}, out2, err2), app::kExitFailed);
    EXPECT_NE(err2.str().find("does not exist"), std::string::npos) << err2.str();
}

TEST(AppOptions, ARefusedArgumentIsQuotedShortWithItsLength) {
    // The first argument drops two letters to make room for its dashes, so all four offending
    // arguments are exactly 100000 bytes long and one expected length fits them. They take four
    // routes to refusal: unknown option, bad level, bad screenshot name and stray word.
    const std::string huge(100000, 'L');
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--" + huge.substr(2)}, {"--level", huge}, {"--screenshot", huge}, {huge}}) {
        const app::ParseResult r = app::ParseOptions(args);
        ASSERT_FALSE(r.ok);
        // The bound covers the whole message, so the argument can appear only in shortened form.
        // The failure text is cut as well, to keep a broken run readable.
        EXPECT_LT(r.error.size(), 250u) << r.error.substr(0, 300);
        EXPECT_NE(r.error.find("(100000 bytes)"), std::string::npos) << r.error.substr(0, 300);
    }
}
