// The progress store: what a first start holds, how the level and shop texts
// read, level results, the round trip through the file, and the fall-back to
// the backup copy when the preferences file is damaged.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "progress/parser.h"
#include "progress/prefs_file.h"
#include "temp_data_dir.h"

using engine::KeyValueStore;
using engine::Log;
using namespace std::chrono;

namespace {

// Gives each test a data folder, a fixed clock and helpers that play the part of earlier runs by
// writing the files they would have left. The progress store is static, so Restart() is what
// separates one run from the next within a test.
class ParserTest : public TempDataDir {
protected:
    // The clock reads now through this, so a test that changes now moves the store's time as well.
    ParserTest() {
        Log::SetEcho(false);
        Parser::Clock = [this] { return now; };
    }

    // The stored time has whole seconds, which is why the tests compare with floor<seconds>(now).
    system_clock::time_point now = sys_days{year{2026} / December / 23} + hours{4} + minutes{41} + seconds{19};

    // A preferences file as another run left it.
    void WritePrefs(const PrefsFile::Table& table) { WriteAll(PrefsPath(), PrefsFile::Serialize(table)); }
    // The backup copy as another run left it.
    void WriteBackup(const std::string& levels, const std::string& shop, int lieks, int money, int rubyne) {
        // A store of its own on the backup path, so the shared one in memory does not learn of
        // these values before the game reads them.
        KeyValueStore store(BackupPath());
        store.SetString("LevelInfo", levels);
        store.SetString("ShopInfo", shop);
        store.SetInt("Lieks", lieks);
        store.SetInt("Money", money);
        store.SetInt("Rubyne", rubyne);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(store.Save());
    }
    // Starts a new run of the game on the same data folder.
    void Restart() {
        // The clock is set again after the reset, so that the new run also works with the test's
        // time.
        Parser::ResetForTests();
        Parser::Clock = [this] { return now; };
    }
    // The list holds one character per level: a digit for the stars of an open level, L for a
    // locked one. Joined, it can be compared as text.
    static std::string Levels() { return std::string(Parser::infos.begin(), Parser::infos.end()); }
    // The preferences file on disk, parsed.
    PrefsFile::Table FileOnDisk() const {
        PrefsFile::Table table;
        std::string error;
        EXPECT_TRUE(PrefsFile::Deserialize(ReadAll(PrefsPath()), table, error)) << error;
        return table;
    }
    // Gives a missing key a text of its own, so that it cannot be mistaken for a key with an empty
    // value.
    static std::string Text(const PrefsFile::Table& t, const std::string& key) {
        auto it = t.find(key);
        return it == t.end() ? "<missing>" : PrefsFile::ValueText(it->second);
    }
};

// Tests compare the number of entries in the written file with this list, so a key added to the
// store has to be added here too.
const char* const kAllKeys[] = {"LevelInfo", "ShopInfo", "OldTime",   "Energy",    "Lieks",     "Money",
                                "Rubyne",    "Volume",   "IsOnSound", "IsOnMusic", "IsEstimate"};

}  // namespace

TEST_F(ParserTest, AFirstStartOpensLevelOneWithTheDefaults) {
    Parser::Load();
    // One open level followed by 150 locked ones.
    ASSERT_EQ(Parser::infos.size(), 151u);
    EXPECT_EQ(Levels(), "0" + std::string(150, 'L'));
    // An index into infos, counted from 0: entry 0 is level 1, which is open, and entry 1 is the
    // first locked one.
    EXPECT_EQ(Parser::firstLock, 1);
    EXPECT_EQ(Parser::GetStars(), 0);
    EXPECT_EQ(Parser::ShopInfo, std::vector<bool>(54, false));
    EXPECT_EQ(Parser::Energy, 1000);
    EXPECT_EQ(Parser::Lieks, 0);
    EXPECT_EQ(Parser::Money, 0);
    EXPECT_EQ(Parser::Rubyne, 0);
    EXPECT_FLOAT_EQ(Parser::Volume, 1.0f);
    EXPECT_TRUE(Parser::IsOnSound);
    EXPECT_TRUE(Parser::IsOnMusic);
    EXPECT_TRUE(Parser::IsEstimate);
    EXPECT_EQ(Parser::OldTime, floor<seconds>(now));
    // LAG is what the log holds after a load that had to fall back, so its absence means a normal
    // start.
    EXPECT_FALSE(Log::Contains("LAG"));
    EXPECT_TRUE(Files().empty()) << "loading writes nothing";

    // Once per run: a second Load() reads nothing again.
    Parser::Energy = 5;
    Parser::Load();
    // Had the second Load() read again, the energy would be back at 1000.
    EXPECT_EQ(Parser::Energy, 5);
    EXPECT_EQ(Parser::infos.size(), 151u);
}

TEST_F(ParserTest, LevelTextReadsUpperCasedAndDropsStrangeCharacters) {
    struct Case {
        std::string text;
        std::string head;  // first entries of infos
        // The index of the first L, even if open levels follow it: 2L0 gives 1. With no L at all
        // it equals the size, as for the 150 ones.
        int firstLock;
        // A text short of 150 entries gets 150 locked levels added to what was kept of it: 3a2l
        // loses its a, leaves 3 entries and ends at 153. A text that already has 150 stays as it
        // is.
        std::size_t size;
    };
    const Case cases[] = {
        {"3a2l", "32L", 2, 153},
        {"", "0L", 1, 151},  // empty text counts as absent
        {"0123", "0123L", 4, 154},
        {"L", "LL", 0, 151},
        {"2L0", "2L0L", 1, 153},  // an open level past a locked one
        {std::string(150, '1'), std::string(150, '1'), 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Load() reads once per run, so every case needs a run of its own.
        Restart();
        WritePrefs({{"LevelInfo", std::string(c.text)}});
        Parser::Load();
        // Just the start is compared; the rest is the padding, which the size covers.
        EXPECT_EQ(Levels().substr(0, c.head.size()), c.head);
        EXPECT_EQ(Parser::firstLock, c.firstLock);
        EXPECT_EQ(Parser::infos.size(), c.size);
        // Odd characters are dropped quietly and do not count as a damaged file.
        EXPECT_FALSE(Log::Contains("LAG"));
    }
}

TEST_F(ParserTest, ShopTextMarksBoughtItemsAndPadsTheList) {
    struct Case {
        std::string text;
        std::vector<std::size_t> bought;
        // Works as for the levels, with 50 in place of 150: 1x0?1 keeps three characters and ends
        // at 53, while 50 characters get no padding.
        std::size_t size;
    };
    const Case cases[] = {
        {"0101", {1, 3}, 54},
        {"1x0?1", {0, 2}, 53},
        {"", {}, 54},
        {std::string(50, '1'), {}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Restart();
        WritePrefs({{"ShopInfo", std::string(c.text)}});
        Parser::Load();
        ASSERT_EQ(Parser::ShopInfo.size(), c.size);
        std::vector<std::size_t> bought;
        for (std::size_t i = 0; i < Parser::ShopInfo.size(); ++i)
            if (Parser::ShopInfo[i]) bought.push_back(i);
        // The case of 50 ones leaves its list empty to mean that every item is bought, so it is
        // checked by count.
        if (c.size == 50 && c.bought.empty()) EXPECT_EQ(bought.size(), 50u);
        else EXPECT_EQ(bought, c.bought);
    }
}

// Levels are counted from 1 here, so the result of level 1 goes to entry 0.
TEST_F(ParserTest, WinningALevelStoresItsStarsAndOpensTheNext) {
    Parser::Load();
    Parser::AddAndSaveLevel(2, 1);
    // The 2 is the rating of level 1; the 0 after it opens level 2 with no stars yet.
    EXPECT_EQ(Levels().substr(0, 3), "20L");
    EXPECT_EQ(Parser::firstLock, 2);
    // Both stores hold the result straight after the call, without a flush.
    EXPECT_EQ(PrefsFile::Shared().GetString("LevelInfo")->substr(0, 3), "20L");
    EXPECT_EQ(KeyValueStore::Shared().GetString("LevelInfo").substr(0, 3), "20L");

    // A replay with a lower rating replaces the stars; the next level stays open once.
    Parser::AddAndSaveLevel(1, 1);
    EXPECT_EQ(Levels().substr(0, 3), "10L");
    EXPECT_EQ(Parser::firstLock, 2);
    // The sum is 1 and not 3: the new rating took the place of the old one and was not added to
    // it.
    EXPECT_EQ(Parser::GetStars(), 1);

    // Just past the end of the list: the result, an open level and a locked one are appended.
    ASSERT_EQ(Parser::infos.size(), 151u);
    // Level 152 is entry 151, which equals the size of the list, so it is the last level number
    // that can still be stored.
    Parser::AddAndSaveLevel(3, 152);
    ASSERT_EQ(Parser::infos.size(), 154u);
    EXPECT_EQ(Levels().substr(151), "30L");
}

// A rejected result must leave the levels alone, yet the call still writes every key to the
// preferences store.
TEST_F(ParserTest, OutOfRangeResultsStoreNothingButStillSaveEveryKey) {
    struct Case {
        int stars, level;
    };
    // Ratings go from 0 to 3 and levels start at 1. Level 153 would leave a gap after the 151
    // entries, whereas 152 would just be appended.
    const Case cases[] = {{4, 1}, {-1, 1}, {2, 0}, {2, -7}, {2, 153}, {3, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars, level " + std::to_string(c.level));
        Restart();
        Parser::Load();
        const std::string before = Levels();
        Parser::AddAndSaveLevel(c.stars, c.level);
        EXPECT_EQ(Levels(), before);
        EXPECT_EQ(Parser::firstLock, 1);
        for (const char* key : kAllKeys) EXPECT_TRUE(PrefsFile::Shared().GetString(key).has_value()) << key;
        EXPECT_EQ(Parser::infos.size(), 151u);
    }
}

// Three levels with three stars give 9, one short of the 10 asked for. The single star of level 4
// makes up the number, so reaching it exactly is enough.
TEST_F(ParserTest, LevelsLockUntilTheStarsAddUp) {
    Parser::Load();
    for (int level = 1; level <= 3; ++level) Parser::AddAndSaveLevel(3, level);
    EXPECT_EQ(Parser::GetStars(), 9);
    EXPECT_TRUE(Parser::IsLockLevel(10));
    Parser::AddAndSaveLevel(1, 4);
    EXPECT_EQ(Parser::GetStars(), 10);
    EXPECT_FALSE(Parser::IsLockLevel(10));
    // Four levels are won and the fifth is open, which makes entry 5 the first locked one.
    EXPECT_EQ(Parser::firstLock, 5);
}

TEST_F(ParserTest, CurrencyAddersWriteThePreferencesStoreAndTheBackupFollowsOnSave) {
    Parser::Load();
    Parser::AddLieks(5);
    // Adders take negative amounts too, and the total may go below zero.
    Parser::AddMoney(-3);
    Parser::AddRubyne(2);
    Parser::AddEnergy(2);
    EXPECT_EQ(*PrefsFile::Shared().GetString("Lieks"), "5");
    EXPECT_EQ(*PrefsFile::Shared().GetString("Money"), "-3");
    EXPECT_EQ(*PrefsFile::Shared().GetString("Rubyne"), "2");
    EXPECT_EQ(*PrefsFile::Shared().GetString("Energy"), "1002");
    // The default of -1 shows that the backup has no entry yet: an adder writes the preferences
    // store alone.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("Lieks", -1), -1);
    Parser::SaveLevels();
    // SaveLevels() carries the totals over to the backup.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("Lieks", -1), 5);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("Money", -1), -3);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("Energy", -1), 1002) << "energy has a backup copy too";
}

TEST_F(ParserTest, EverythingSurvivesAFlushAndARestart) {
    Parser::Load();
    Parser::AddAndSaveLevel(3, 1);
    Parser::AddLieks(12);
    Parser::AddMoney(345);
    Parser::AddRubyne(6);
    Parser::AddEnergy(-4);
    Parser::BayAndSaveItem(ItemsType::Fish);
    // These fields are set directly, with no call that would store them, so the SaveLevels() below
    // has to pick them up.
    Parser::Volume = 0.75f;
    Parser::IsOnMusic = false;
    Parser::IsEstimate = false;
    Parser::SaveLevels();
    ASSERT_TRUE(Parser::Flush());
    EXPECT_TRUE(Log::Contains("SAVE"));

    const PrefsFile::Table file = FileOnDisk();
    EXPECT_EQ(file.size(), std::size(kAllKeys));
    EXPECT_EQ(Text(file, "OldTime"), "2026-12-23T04:41:19Z");
    // The raw text is checked as well, because the round trip alone would not notice a changed
    // format. An entry is key, value and type, and the whole numbers Energy and Lieks are stored
    // as strings.
    const std::string raw = ReadAll(PrefsPath());
    for (const char* entry : {"Energy : 996 : System.String", "Lieks : 12 : System.String",
                              "Volume : 0.75 : System.Single", "IsOnMusic : False : System.Boolean",
                              "IsOnSound : True : System.Boolean", "IsEstimate : False : System.Boolean"})
        EXPECT_NE(raw.find(entry), std::string::npos) << entry << " in " << raw;

    Restart();
    Parser::Load();
    EXPECT_FALSE(Log::Contains("LAG"));
    EXPECT_EQ(Levels().substr(0, 3), "30L");
    EXPECT_EQ(Parser::firstLock, 2);
    EXPECT_EQ(Parser::Lieks, 12);
    EXPECT_EQ(Parser::Money, 345);
    EXPECT_EQ(Parser::Rubyne, 6);
    EXPECT_EQ(Parser::Energy, 996);
    EXPECT_TRUE(Parser::ShopInfo[static_cast<std::size_t>(ItemsType::Fish)]);
    EXPECT_EQ(Parser::ShopInfo.size(), 54u);
    EXPECT_FLOAT_EQ(Parser::Volume, 0.75f);
    EXPECT_FALSE(Parser::IsOnMusic);
    EXPECT_TRUE(Parser::IsOnSound);
    EXPECT_FALSE(Parser::IsEstimate);
    EXPECT_EQ(Parser::OldTime, floor<seconds>(now));
}

TEST_F(ParserTest, ADamagedFileRestoresFromTheBackupAndIsRewrittenAtOnce) {
    // Differs from the damaged file, which has 21L, so the restored values show which of the two
    // was read.
    WriteBackup("321L", "01", 7, 70, 2);
    WriteAll(PrefsPath(), "LevelInfo : 21L");  // a piece with two fields
    Restart();
    Parser::Load();

    EXPECT_TRUE(Log::Contains(engine::LogLevel::Warning, "LAG"));
    EXPECT_TRUE(Log::Contains(engine::LogLevel::Error, "2 field(s)"));
    EXPECT_EQ(Levels().substr(0, 4), "321L");
    EXPECT_EQ(Parser::firstLock, 3);
    // 3 + 2 + 1; the locked level adds nothing.
    EXPECT_EQ(Parser::GetStars(), 6);
    EXPECT_TRUE(Parser::ShopInfo[1]);
    // The two entries of the backup text plus 50 of padding.
    EXPECT_EQ(Parser::ShopInfo.size(), 52u);
    EXPECT_EQ(Parser::Lieks, 7);
    EXPECT_EQ(Parser::Money, 70);
    EXPECT_EQ(Parser::Rubyne, 2);
    // Nothing of the damaged file could be read: the rest starts as on a first
    // start rather than at zero (which would mute the game and lose the energy).
    EXPECT_EQ(Parser::Energy, 1000);
    EXPECT_FLOAT_EQ(Parser::Volume, 1.0f);
    EXPECT_TRUE(Parser::IsOnSound);
    EXPECT_TRUE(Parser::IsOnMusic);
    EXPECT_TRUE(Parser::IsEstimate);

    // Rewritten at once, before any flush of the game, and readable.
    const PrefsFile::Table file = FileOnDisk();
    EXPECT_EQ(file.size(), std::size(kAllKeys));
    EXPECT_EQ(Text(file, "LevelInfo").substr(0, 4), "321L");
    EXPECT_EQ(Text(file, "Lieks"), "7");
    // The unreadable text is put aside under another name before the rewrite, so nothing of it is
    // lost.
    EXPECT_EQ(ReadAll(PrefsPath() + ".damaged"), "LevelInfo : 21L");
    // A new store object reads the copy on disk and not what the shared one holds in memory.
    EXPECT_EQ(KeyValueStore(BackupPath()).GetString("LevelInfo").substr(0, 4), "321L") << "the backup is kept";

    // The next run reads the rewritten file without falling back.
    Log::Clear();
    // The log was cleared first; otherwise the LAG of the first load would still be found below.
    Restart();
    Parser::Load();
    EXPECT_FALSE(Log::Contains("LAG"));
    EXPECT_EQ(Parser::Lieks, 7);
}

TEST_F(ParserTest, ADamagedFileWithoutABackupStartsOver) {
    WriteAll(PrefsPath(), "garbage");
    Restart();
    Parser::Load();
    EXPECT_TRUE(Log::Contains("LAG"));
    EXPECT_EQ(Levels().substr(0, 5), "0LLLL");
    EXPECT_EQ(Parser::firstLock, 1);
    // 155 and not the 151 of a first start: here five entries, an open level and four locked ones,
    // are padded with 150 more.
    EXPECT_EQ(Parser::infos.size(), 155u);
    EXPECT_EQ(Parser::ShopInfo.size(), 54u);
    EXPECT_EQ(FileOnDisk().size(), std::size(kAllKeys));
}

TEST_F(ParserTest, ADateFromAnotherLocaleTakesTheFallbackAndKeepsWhatReadsAfterIt) {
    // Levels and Lieks differ between backup and file, so each check tells which source won. The
    // file's 3L and 9 must give way to 32L and 4.
    WriteBackup("32L", "0001", 4, 40, 1);
    WritePrefs({{"LevelInfo", std::string("3L")},
                {"OldTime", std::string("23.12.2026 04:41:19")},
                {"Energy", std::string("1500")},
                {"Lieks", std::string("9")},
                {"Volume", 0.5f},
                {"IsOnSound", false},
                {"IsOnMusic", true},
                {"IsEstimate", false}});
    Restart();
    Parser::Load();

    EXPECT_TRUE(Log::Contains(engine::LogLevel::Warning, "LAG"));
    EXPECT_TRUE(Log::Contains(engine::LogLevel::Error, "OldTime"));
    // Progress and currencies from the backup copy.
    EXPECT_EQ(Levels().substr(0, 3), "32L");
    EXPECT_EQ(Parser::Lieks, 4);
    EXPECT_EQ(Parser::Money, 40);
    EXPECT_EQ(Parser::Rubyne, 1);
    EXPECT_TRUE(Parser::ShopInfo[3]);
    // What the file still holds after the bad date is kept, not zeroed.
    EXPECT_EQ(Parser::OldTime, floor<seconds>(now));
    // Volume, energy and the switches come from the file. Falling back replaces progress and
    // currencies and leaves the other readable values alone.
    EXPECT_EQ(Parser::Energy, 1500);
    EXPECT_FLOAT_EQ(Parser::Volume, 0.5f);
    EXPECT_FALSE(Parser::IsOnSound);
    EXPECT_TRUE(Parser::IsOnMusic);
    EXPECT_FALSE(Parser::IsEstimate);

    const PrefsFile::Table file = FileOnDisk();
    // The rewrite stores the date in the form the store reads, so the next start does not fall
    // back again.
    EXPECT_EQ(Text(file, "OldTime"), "2026-12-23T04:41:19Z");
    EXPECT_EQ(Text(file, "LevelInfo").substr(0, 3), "32L");
    EXPECT_EQ(Text(file, "Energy"), "1500");
}

// One bad number is enough to take levels and currencies from the backup, even though the file's
// own level text is readable.
TEST_F(ParserTest, ANonNumberTakesTheFallback) {
    struct Case {
        const char* key;
        std::string value;
    };
    // In turn: letters after the digits, a separator between them, a value beyond the int range,
    // and a leading blank.
    const Case cases[] = {{"Energy", "12abc"}, {"Money", "1,000"}, {"Rubyne", "99999999999"}, {"Lieks", " 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared for each case, so a message from the case before cannot satisfy the checks.
        Log::Clear();
        WriteBackup("1L", "0", 3, 30, 1);
        WritePrefs({{"LevelInfo", std::string("33L")}, {c.key, c.value}});
        Restart();
        Parser::Load();
        EXPECT_TRUE(Log::Contains("LAG"));
        EXPECT_TRUE(Log::Contains(engine::LogLevel::Error, c.key));
        // The backup's level text; the file had 33L.
        EXPECT_EQ(Levels().substr(0, 2), "1L");
        EXPECT_EQ(Parser::Money, 30);
        EXPECT_GE(Parser::Energy, 1000);
    }
}

TEST_F(ParserTest, AFlushWritesTheFileEveryTimeAndARefusedOneIsRetried) {
    Parser::Load();
    EXPECT_TRUE(Files().empty());
    // Nothing has changed since the load, yet the flush writes the file, with the current time in
    // it.
    ASSERT_TRUE(Parser::Flush());
    EXPECT_EQ(Text(FileOnDisk(), "OldTime"), "2026-12-23T04:41:19Z");

    Parser::AddAndSaveLevel(2, 1);
    // Returning true makes that step fail. Rename is the step that puts the new file in the place
    // of the old one, so a failure there leaves the old file untouched.
    engine::Storage::SetFaultHook([](engine::WriteStep step, const std::string&) {
        return step == engine::WriteStep::Rename;
    });
    EXPECT_FALSE(Parser::Flush());
    // The first flush ran before any level was won, so the old file has no such key. Finding 20L
    // here would mean that the refused write got through.
    EXPECT_EQ(Text(FileOnDisk(), "LevelInfo"), "<missing>") << "the old file is intact";
    // The hook belongs to the whole storage layer and would make later writes fail as well.
    engine::Storage::SetFaultHook(nullptr);
    // Moves the clock on, so the time in the file proves that the retry wrote it.
    now += minutes{1};
    ASSERT_TRUE(Parser::Flush());
    const PrefsFile::Table file = FileOnDisk();
    // The result from before the refused flush is still held and goes out with the next one.
    EXPECT_EQ(Text(file, "LevelInfo").substr(0, 3), "20L");
    EXPECT_EQ(Text(file, "OldTime"), "2026-12-23T04:42:19Z");
}

TEST_F(ParserTest, TotalsStopAtTheEndsOfTheIntRangeInsteadOfWrappingAround) {
    struct Case {
        const char* key;
        void (*add)(int);
        int* total;
    };
    const Case cases[] = {{"Lieks", Parser::AddLieks, &Parser::Lieks},
                          {"Money", Parser::AddMoney, &Parser::Money},
                          {"Rubyne", Parser::AddRubyne, &Parser::Rubyne},
                          {"Energy", Parser::AddEnergy, &Parser::Energy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Restart();
        Parser::Load();
        c.add(INT_MAX);
        // The total already stands at INT_MAX, so a plain addition would overflow here.
        c.add(INT_MAX);
        EXPECT_EQ(*c.total, INT_MAX);
        EXPECT_EQ(*PrefsFile::Shared().GetString(c.key), "2147483647");
        // Brings the total from INT_MAX to -1. The second call would pass the lower end and stops
        // at INT_MIN, and the third must stay there.
        c.add(INT_MIN);
        c.add(INT_MIN);
        c.add(INT_MIN);
        EXPECT_EQ(*c.total, INT_MIN);
        EXPECT_EQ(*PrefsFile::Shared().GetString(c.key), "-2147483648");
    }
}

TEST_F(ParserTest, BuyingAnItemOutsideTheListStoresNothingButStillSaves) {
    Parser::Load();
    // The list has entries 0 to 53, so 54 is the first number past its end.
    for (int item : {-1, 54, 1000}) {
        SCOPED_TRACE(item);
        Parser::BayAndSaveItem(static_cast<ItemsType>(item));
        EXPECT_EQ(Parser::ShopInfo, std::vector<bool>(54, false));
        EXPECT_TRUE(Log::Contains(engine::LogLevel::Error, "outside the list"));
        // One character per item, all 0: the save took place and nothing was marked as bought.
        EXPECT_EQ(KeyValueStore::Shared().GetString("ShopInfo"), std::string(54, '0'));
    }
}

// The stored run has three stars on level 1 and 50 Money. Every writer must load the store before
// it changes anything; otherwise the defaults of an empty store would overwrite this progress at
// the next save.
TEST_F(ParserTest, AWriterCalledBeforeLoadKeepsTheStoredProgress) {
    Parser::Load();
    Parser::AddAndSaveLevel(3, 1);
    Parser::AddMoney(50);
    Parser::SaveLevels();
    ASSERT_TRUE(Parser::Flush());
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*write)();
    };
    const Case cases[] = {
        {"SaveLevels", [] { Parser::SaveLevels(); }},
        {"Flush", [] { Parser::Flush(); }},
        {"AddLieks", [] { Parser::AddLieks(1); }},
        {"AddEnergy", [] { Parser::AddEnergy(1); }},
        {"BayAndSaveItem", [] { Parser::BayAndSaveItem(ItemsType::Fish); }},
        {"AddAndSaveLevel", [] { Parser::AddAndSaveLevel(1, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.write();  // the first call of the run, before anything loaded the store
        // Saves and flushes whatever the writer left in memory, so lost progress would reach the
        // file and show after the restart.
        Parser::SaveLevels();
        ASSERT_TRUE(Parser::Flush());
        Restart();
        Parser::Load();
        // The writer that stores a level uses level 2, so entry 0 must keep its 3 in every case.
        EXPECT_EQ(Parser::infos.at(0), '3');
        EXPECT_EQ(Parser::Money, 50);
        // Not an exact value, because the AddEnergy case leaves 1001.
        EXPECT_GE(Parser::Energy, 1000);
        EXPECT_TRUE(Parser::IsOnSound);
    }
}
