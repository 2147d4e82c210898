/*
 * Checks the preferences store through real files: a test sets values or writes raw bytes, then
 * reads them back through a store on the same path. Loading turns the text into a table of typed
 * values, setters change that table, and Flush writes it out as one line. A load that fails leaves
 * an empty table, a State that tells the kind of failure, and an error for the first read to
 * report. The log and the storage fault hook are shared by the whole process, so tests that match
 * messages or refuse writes have to clear or reset them.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "engine/log.h"
#include "engine/storage.h"
#include "progress/prefs_file.h"
#include "temp_data_dir.h"

using engine::Log;
using engine::LogLevel;

// Reopen builds a separate store on the same path, so whatever it reads has passed through the
// file and not through the first store's table.
class PrefsFileTest : public TempDataDir {
protected:
    // A new run of the game reading the same file.
    PrefsFile Reopen() const { return PrefsFile(PrefsPath()); }
};

TEST_F(PrefsFileTest, TextWithSeparatorsBackslashesAndColonsSurvivesARoundTrip) {
    const std::string samples[] = {
        "plain",
        "a : b",              // the field separator
        "a ; b",              // the entry separator
        "x;y:z",
        "\\:",                // backslash before a colon
        "\\;",                // backslash before a semicolon
        "\\\\:;",             // two backslashes, then both separators
        "ends with \\",
        "",
        "  padded  ",
        " : ",
        "; leading",
        "trailing :",
        "caf\xC3\xA9 \xE2\x98\x95",
        "System.String : 1 : System.Int32",
    };
    {
        // The inner scope ends the writing store before the second one opens the file.
        PrefsFile prefs(PrefsPath());
        int n = 0;
        for (const std::string& s : samples) {
            // A sample is used twice, as a value under a numbered key and as a key itself: "x;y:z"
            // is stored under "value 3" and also names an entry holding "key test". Both sides of
            // an entry are thereby tested for escaping.
            prefs.SetString("value " + std::to_string(n++), s);
            // The empty sample is tested only as a value; in the key position the text "(empty
            // key)" takes its place.
            prefs.SetString(s.empty() ? "(empty key)" : s, "key test");
        }
        ASSERT_TRUE(prefs.Flush());
    }
    PrefsFile prefs = Reopen();
    // The counter starts again at 0 and has to advance in the same order as in the writing loop,
    // or values would be compared with the wrong samples.
    int n = 0;
    for (const std::string& s : samples) {
        PrefsStatus status;
        EXPECT_EQ(prefs.GetString("value " + std::to_string(n++), &status), s);
        EXPECT_EQ(prefs.GetString(s.empty() ? "(empty key)" : s, &status), "key test") << s;
        EXPECT_TRUE(status.ok) << status.error;
    }
}

TEST_F(PrefsFileTest, WritesTheExactLineFormat) {
    PrefsFile prefs(PrefsPath());
    prefs.SetString("Energy", "1002");
    prefs.SetBool("IsOnSound", true);
    ASSERT_TRUE(prefs.Flush());
    const std::string text = ReadAll(PrefsPath());
    // Either order of the two entries passes. What is pinned here is the spacing around the
    // separators, the type tags and the capital in "True".
    EXPECT_TRUE(text == "Energy : 1002 : System.String ; IsOnSound : True : System.Boolean" ||
                text == "IsOnSound : True : System.Boolean ; Energy : 1002 : System.String")
        << text;

    PrefsFile::Table table;
    table["k:e;y"].emplace<std::string>("v;a:l\\");
    // The type given to emplace decides which tag is written: float gives System.Single, int32_t
    // gives System.Int32.
    table["f"].emplace<float>(0.75f);
    table["i"].emplace<int32_t>(-42);
    table["b"].emplace<bool>(false);
    const std::string line = PrefsFile::Serialize(table);
    for (const char* entry : {"k\\:e\\;y : v\\;a\\:l\\ : System.String", "f : 0.75 : System.Single",
                              "i : -42 : System.Int32", "b : False : System.Boolean"})
        EXPECT_NE(line.find(entry), std::string::npos) << entry << " in " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST_F(PrefsFileTest, FloatsUseOneLocaleFreeGeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    // The text keeps at most seven significant digits: 1234567 fits whole, while 12345678 is
    // rounded to 1.234568E+07. Small numbers change form too: 0.0001 stays plain and 0.00001
    // becomes 1E-05.
    const Case cases[] = {
        {1.0f, "1"},          {0.75f, "0.75"},         {0.1f, "0.1"},         {-2.5f, "-2.5"},
        {0.0001f, "0.0001"},  {0.00001f, "1E-05"},     {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
        {1.0f / 3, "0.3333333"}, {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"}, {NAN, "NaN"},
    };
    // The form must not follow the process locale; try one with a decimal comma.
    const bool commaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // Where de_DE.UTF-8 is not installed, setlocale returns null and changes nothing, and the same
    // checks run in the current locale.
    for (const Case& c : cases) {
        EXPECT_EQ(PrefsFile::FormatFloat(c.value), c.text);
        float back = 0;
        ASSERT_TRUE(PrefsFile::ParseFloat(c.text, back)) << c.text;
        // NaN does not compare equal even to itself, and a relative tolerance means nothing for
        // infinity, so both are handled before the general check.
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(back));
        else if (std::isinf(c.value)) EXPECT_EQ(back, c.value);
        else EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1e-6f) << c.text;
    }
    // The locale belongs to the whole process, so it is put back before other tests run.
    if (commaLocale) std::setlocale(LC_ALL, "C");

    // The whole text has to be a number: spaces at either end, an unfinished exponent, a second
    // sign, a suffix or hexadecimal make it fail. "1e99" is well formed but beyond the range of a
    // float.
    for (const char* bad : {"0,75", "1 ", " 1", "", "1e", "--1", "+-1", "1.0f", "0x10", "1e99"}) {
        float out = 0;
        EXPECT_FALSE(PrefsFile::ParseFloat(bad, out)) << '"' << bad << '"';
    }
    // One leading plus is accepted on reading, although "+-1" above is not.
    float plus = 0;
    EXPECT_TRUE(PrefsFile::ParseFloat("+1.5", plus));
    EXPECT_EQ(plus, 1.5f);
}

TEST_F(PrefsFileTest, ReadsOfMissingKeysGiveTheDefaults) {
    PrefsFile prefs(PrefsPath());
    PrefsStatus status;
    // Nothing has been saved at this point, and a missing file counts as a fresh start: the reads
    // give defaults and the status stays ok.
    EXPECT_EQ(prefs.GetString("absent", &status), std::nullopt);
    EXPECT_EQ(prefs.GetFloat("absent", &status), 1.0f);
    EXPECT_TRUE(prefs.GetBool("absent", &status));
    EXPECT_TRUE(status.ok);
    // A read that falls back to a default must not mark the store as changed, or looking up an
    // absent key would make the next Flush write a file.
    EXPECT_FALSE(prefs.Changed());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, PrefsPath())) << "the path is logged when the store starts";
}

TEST_F(PrefsFileTest, EveryKindReadsAsTextButTypedReadsWantTheirKind) {
    WriteAll(PrefsPath(), "s : 0.5 : System.String ; i : -7 : System.Int32 ; f : 0.25 : System.Single ; "
                          "b : false : System.Boolean ; t : TRUE : System.Boolean");
    PrefsFile prefs = Reopen();
    EXPECT_EQ(prefs.GetString("i"), "-7");
    EXPECT_EQ(prefs.GetString("f"), "0.25");
    // The file says "false" but the text read is "False": the string is formed from the typed
    // value, not kept from the file. The entry "t : TRUE" shows that letter case does not matter
    // on loading.
    EXPECT_EQ(prefs.GetString("b"), "False");
    EXPECT_FALSE(prefs.GetBool("b"));
    EXPECT_TRUE(prefs.GetBool("t"));
    EXPECT_EQ(prefs.GetFloat("f"), 0.25f);

    // The text 0.5 would parse as a float, but the tag decides: a System.String is refused, the
    // default 1.0 comes back, and the error names the tag found.
    PrefsStatus floatOfText;
    EXPECT_EQ(prefs.GetFloat("s", &floatOfText), 1.0f);
    EXPECT_FALSE(floatOfText.ok);
    EXPECT_NE(floatOfText.error.find("System.String"), std::string::npos);
    PrefsStatus boolOfInt;
    prefs.GetBool("i", &boolOfInt);
    EXPECT_FALSE(boolOfInt.ok);
    // Without a status the failure still shows in the log.
    prefs.GetBool("f");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"f\" holds a System.Single"));
}

TEST_F(PrefsFileTest, SettingAnotherKindReplacesValueAndTag) {
    PrefsFile prefs(PrefsPath());
    prefs.SetString("Volume", "loud");
    prefs.SetFloat("Volume", 0.5f);
    ASSERT_TRUE(prefs.Flush());
    // Comparing the whole file shows that the text entry is gone. Had both stayed, the next load
    // would fail, because a key that occurs twice counts as damage.
    EXPECT_EQ(ReadAll(PrefsPath()), "Volume : 0.5 : System.Single");
    EXPECT_EQ(Reopen().GetFloat("Volume"), 0.5f);
}

TEST_F(PrefsFileTest, FlushWritesNothingWithoutAChangeAndEveryTimeAfterOne) {
    // A valid file in a form this build would not write (BOM, other order).
    const std::string original = "\xEF\xBB\xBFzeta : 1 : System.String ; alpha : 2 : System.String";
    WriteAll(PrefsPath(), original);
    PrefsFile prefs = Reopen();
    // This read makes sure the file is loaded, and finding "zeta" shows that the byte-order mark
    // did not become part of the first key.
    EXPECT_EQ(prefs.GetString("zeta"), "1");
    EXPECT_TRUE(prefs.Flush());
    // Flush returned true without writing: having nothing to save counts as success, so the return
    // value alone does not tell whether the file was touched.
    EXPECT_EQ(prefs.WriteCount(), 0);
    EXPECT_EQ(ReadAll(PrefsPath()), original);

    prefs.SetString("alpha", "2");  // same value: still a change
    ASSERT_TRUE(prefs.Flush());
    // One set rewrites the whole table, so the byte-order mark is gone and alpha now comes before
    // zeta.
    EXPECT_EQ(ReadAll(PrefsPath()), "alpha : 2 : System.String ; zeta : 1 : System.String");

    WriteAll(PrefsPath(), "someone else wrote this");
    // After the first change, a flush writes even when nothing new was set. These two and the one
    // above make three writes, and the foreign text is overwritten without being read.
    ASSERT_TRUE(prefs.Flush());
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WriteCount(), 3);
    EXPECT_EQ(ReadAll(PrefsPath()), "alpha : 2 : System.String ; zeta : 1 : System.String");
}

TEST_F(PrefsFileTest, AnUnparseableFileFailsTheFirstReadAndStaysUntilAFlushReplacesIt) {
    struct Case {
        const char* name;
        std::string text;
        const char* errorFragment;
    };
    // Empty text still counts as one entry with one field, hence "1 field(s)"; a trailing
    // separator likewise opens an empty second entry. 2147483648 is one above the largest 32-bit
    // integer. The huge value alone fills the read limit, so the key and tag around it push the
    // file over.
    const Case cases[] = {
        {"empty file", "", "1 field(s)"},
        {"byte-order mark only", "\xEF\xBB\xBF", "1 field(s)"},
        {"two fields", "LevelInfo : 3210L", "2 field(s)"},
        {"empty piece", "a : 1 : System.String ;  ; b : 2 : System.String", "entry 2 has 1 field(s)"},
        {"trailing separator", "a : 1 : System.String ; ", "entry 2"},
        {"not an integer", "Energy : 12x : System.Int32", "not a System.Int32"},
        {"integer too big", "Energy : 2147483648 : System.Int32", "not a System.Int32"},
        {"not a boolean", "IsOnSound : yes : System.Boolean", "not a System.Boolean"},
        {"another locale's float", "Volume : 0,75 : System.Single", "not a System.Single"},
        {"key twice", "Money : 1 : System.String ; Money : 2 : System.String", "occurs twice"},
        {"huge file", "k : " + std::string(engine::Storage::kDefaultMaxRead, 'x') + " : System.String", "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(PrefsPath(), c.text);
        Log::Clear();
        PrefsFile prefs = Reopen();
        PrefsStatus first;
        // In the "key twice" case the first Money entry is well formed, yet the read finds
        // nothing: a damaged file is not loaded in part.
        EXPECT_EQ(prefs.GetString("Money", &first), std::nullopt);
        EXPECT_FALSE(first.ok);
        EXPECT_NE(first.error.find(c.errorFragment), std::string::npos) << first.error;
        EXPECT_NE(first.error.find(PrefsPath()), std::string::npos) << first.error;

        PrefsStatus later;  // the store goes on with an empty table
        // The failure is reported once. A caller that ignores the first status cannot learn of it
        // from later reads, but State still tells.
        EXPECT_EQ(prefs.GetString("Money", &later), std::nullopt);
        EXPECT_EQ(prefs.GetFloat("Volume", &later), 1.0f);
        EXPECT_TRUE(later.ok);

        EXPECT_EQ(prefs.State(), PrefsFile::LoadState::Damaged);
        EXPECT_EQ(ReadAll(PrefsPath()), c.text) << "loading moves and changes nothing";
        // The copy has to be taken before the flush below, which replaces the damaged bytes with
        // the new table.
        ASSERT_TRUE(prefs.KeepDamagedCopy());
        EXPECT_EQ(ReadAll(PrefsPath() + ".damaged"), c.text) << "a copy is kept for a person";
        EXPECT_EQ(ReadAll(PrefsPath()), c.text);
        prefs.SetString("Money", "5");
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(ReadAll(PrefsPath()), "Money : 5 : System.String");
    }
}

TEST_F(PrefsFileTest, TheCopyOfAFileTooLargeToLoadIsWrittenWholeOrNotAtAll) {
    // Beyond the read limit the file is copied from disk; a write that stops
    // half-way (a kill, a full disk) must leave the earlier copy as it was and
    // no partial copy or temporary beside it.
    const std::string huge = "k : " + std::string(engine::Storage::kDefaultMaxRead + 10, 'x') + " : System.String";
    const std::string kept = PrefsPath() + std::string(PrefsFile::kDamagedSuffix);
    WriteAll(PrefsPath(), huge);
    WriteAll(kept, "an older copy");
    PrefsFile prefs = Reopen();
    ASSERT_EQ(prefs.State(), PrefsFile::LoadState::Damaged);
    for (engine::WriteStep failing : {engine::WriteStep::Write, engine::WriteStep::Sync, engine::WriteStep::Rename}) {
        // Returning true refuses the step. The path test limits the refusal to the write of the
        // copy.
        engine::Storage::SetFaultHook([&](engine::WriteStep step, const std::string& path) {
            return step == failing && path == kept;
        });
        EXPECT_FALSE(prefs.KeepDamagedCopy());
        EXPECT_EQ(ReadAll(kept), "an older copy");
        EXPECT_EQ(Files(), (std::vector<std::string>{"PlayerPrefs.txt", "PlayerPrefs.txt.damaged"}));
    }
    // The hook holds references to locals of the loop and is shared by the process, so it must be
    // gone before the next write.
    engine::Storage::SetFaultHook(nullptr);
    ASSERT_TRUE(prefs.KeepDamagedCopy());
    EXPECT_EQ(ReadAll(kept), huge);
    EXPECT_EQ(ReadAll(PrefsPath()), huge) << "the file itself stays in place";
}

TEST_F(PrefsFileTest, ALoadFailureReachesTheFirstReadEvenWhenAWriteLoadedTheFile) {
    WriteAll(PrefsPath(), "garbage");
    PrefsFile prefs = Reopen();
    // No status is passed here, so the load failure has to be kept until a read can report it.
    prefs.SetString("OldTime", "now");
    PrefsStatus status;
    prefs.GetString("LevelInfo", &status);
    EXPECT_FALSE(status.ok);
}

TEST_F(PrefsFileTest, OddButReadableEntriesLoadWithALogLine) {
    // The odd entries sit between two good ones, so finding both "a" and "z" at the end shows that
    // loading carried on past them.
    WriteAll(PrefsPath(),
             "\xEF\xBB\xBF"
             "a : 1 : System.String ; "
             "d : 2.5 : System.Double ; "                // unknown tag: skipped
             "four : x : System.String : extra ; "       // four fields: first three used
             "bad\xFF utf : caf\xC3 : System.String ; "  // invalid UTF-8
             "z : True : System.Boolean");
    PrefsFile prefs = Reopen();
    PrefsStatus status;
    EXPECT_EQ(prefs.GetString("a", &status), "1");
    // None of these oddities counts as damage: the first read is ok, and they show up only in the
    // log.
    EXPECT_TRUE(status.ok) << status.error;
    EXPECT_EQ(prefs.GetString("d"), std::nullopt);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Unsupported type: System.Double"));
    EXPECT_EQ(prefs.GetString("four"), "x");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "has 4 fields"));
    EXPECT_EQ(prefs.GetString("bad\xFF utf"), "caf\xC3");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "not valid UTF-8"));
    EXPECT_TRUE(prefs.GetBool("z"));
}

TEST_F(PrefsFileTest, BytesThatAreNotUtf8AreWrittenBackAsTheyWereRead) {
    const std::string odd = "name\xFF\xFE : caf\xC3 \xED\xA0\x80 : System.String";  // stray bytes, a surrogate
    WriteAll(PrefsPath(), odd + " ; Money : 5 : System.String");
    PrefsFile prefs = Reopen();
    // A change is needed for Flush to write at all; the odd entry is then written out again from
    // the table.
    prefs.SetString("Money", "6");
    ASSERT_TRUE(prefs.Flush());
    const std::string written = ReadAll(PrefsPath());
    EXPECT_NE(written.find(odd), std::string::npos) << written;
    EXPECT_EQ(written.find("\xEF\xBF\xBD"), std::string::npos) << "nothing replaced by U+FFFD";
    EXPECT_EQ(Reopen().GetString("name\xFF\xFE"), "caf\xC3 \xED\xA0\x80");
}

TEST_F(PrefsFileTest, AFileThatCannotBeOpenedIsNotDamage) {
    std::filesystem::create_directory(PrefsPath());  // a folder where the file should be
    PrefsFile prefs = Reopen();
    PrefsStatus status;
    prefs.GetString("LevelInfo", &status);
    EXPECT_FALSE(status.ok);
    // Unreadable differs from Damaged: no content was obtained, so KeepDamagedCopy has nothing to
    // keep and returns false.
    EXPECT_EQ(prefs.State(), PrefsFile::LoadState::Unreadable);
    EXPECT_FALSE(prefs.KeepDamagedCopy());
    EXPECT_FALSE(std::filesystem::exists(PrefsPath() + ".damaged"));
    EXPECT_TRUE(std::filesystem::is_directory(PrefsPath()));

    // Held back, the store writes nothing, even once the way is free.
    prefs.KeepFileAsItIs();
    prefs.SetString("LevelInfo", "2L");
    std::filesystem::remove(PrefsPath());
    // KeepFileAsItIs causes this refusal. A store that merely failed to open its file can write
    // once the way is free, as ADataFolderThatIsNotAFolderKeepsTheTable shows.
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));
}

TEST_F(PrefsFileTest, ARefusedWriteKeepsTheTableAndTheOldFileAndTheNextFlushRetries) {
    {
        PrefsFile first(PrefsPath());
        first.SetString("LevelInfo", "21L");
        ASSERT_TRUE(first.Flush());
    }
    const std::string before = ReadAll(PrefsPath());
    PrefsFile prefs = Reopen();
    prefs.SetString("LevelInfo", "333L");
    for (engine::WriteStep failing : {engine::WriteStep::Write, engine::WriteStep::Rename}) {
        engine::Storage::SetFaultHook([failing](engine::WriteStep step, const std::string&) { return step == failing; });
        Log::Clear();
        EXPECT_FALSE(prefs.Flush());
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, PrefsPath()));
        EXPECT_EQ(ReadAll(PrefsPath()), before);
        // A second store reads the file while the hook is still set, which shows that a refused
        // write leaves complete content behind and not half of the new one.
        EXPECT_EQ(Reopen().GetString("LevelInfo"), "21L") << "the old file still reads";
        EXPECT_EQ(prefs.GetString("LevelInfo"), "333L");
    }
    engine::Storage::SetFaultHook(nullptr);
    // Nothing was set again since the refusals, so the change must have stayed pending through
    // both failed flushes.
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Reopen().GetString("LevelInfo"), "333L");
}

TEST_F(PrefsFileTest, ADataFolderThatIsNotAFolderKeepsTheTable) {
    const std::string blocked = dir + "/blocked";
    WriteAll(blocked, "a file where the folder should be");
    // The parent of this path is a regular file, so opening fails for another reason than a
    // missing file, and the store must not take it for a fresh start.
    PrefsFile prefs(blocked + "/PlayerPrefs.txt");
    PrefsStatus status;
    prefs.GetString("LevelInfo", &status);
    EXPECT_FALSE(status.ok) << "an unreadable location is a failure, not a fresh start";
    prefs.SetString("LevelInfo", "2L");
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, blocked + "/PlayerPrefs.txt"));

    std::filesystem::remove(blocked);
    // With the blocking file removed, the folder does not exist either, so this flush has to
    // create it before writing.
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(PrefsFile(blocked + "/PlayerPrefs.txt").GetString("LevelInfo"), "2L");
}
