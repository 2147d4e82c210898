// A player's progress is never lost: a damaged, missing, unreadable or
// incomplete preferences file is restored from the backup copy, also when the
// restoring start itself is cut short, and the progress report only reads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/run.h"
#include "progress/parser.h"
#include "progress/prefs_file.h"
#include "progress/progress_report.h"
#include "temp_data_dir.h"

using engine::KeyValueStore;
using engine::Log;
using engine::LogLevel;
using engine::WriteStep;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// Parser keeps its state in static members, so a test plays several runs of the game within one
// process: Restart begins a new run, and only the files in the data folder link one run to the
// next.
class RestoreTest : public TempDataDir {
protected:
    RestoreTest() {
        Log::SetEcho(false);
        Restart();
    }

    // A fixed moment, 23 December 2026 at 20:00, so results do not depend on the day the tests
    // run. The lambda in Restart reads the member when called, so a later change to it would be
    // seen.
    system_clock::time_point now = sys_days{year{2026} / December / 23} + hours{20};

    // The clock is set after the reset so that it is in force for the next Load. It captures this
    // and is therefore valid only while the fixture lives.
    void Restart() {
        Parser::ResetForTests();
        Parser::Clock = [this] { return now; };
    }

    // A player well into the game: stars on three levels, two shop items,
    // currencies, energy spent, quiet sound and no music, the rating done.
    void PlayAWhile() {
        Parser::Load();
        Parser::AddAndSaveLevel(3, 1);
        Parser::AddAndSaveLevel(2, 2);
        Parser::AddAndSaveLevel(1, 3);
        Parser::BayAndSaveItem(ItemsType::Fish);
        Parser::BayAndSaveItem(ItemsType::Steak);
        Parser::AddLieks(12);
        Parser::AddMoney(3456);
        Parser::AddRubyne(7);
        // A fresh game starts with 1000 energy, so 500 is left. That differs from the default,
        // which lets later checks tell a restored value from a reset one.
        Parser::AddEnergy(-500);
        // The settings are assigned directly to the fields, so SaveLevels has to come after them
        // for Flush to write them.
        Parser::Volume = 0.25f;
        Parser::IsOnMusic = false;
        Parser::IsEstimate = false;
        Parser::SaveLevels();
        ASSERT_TRUE(Parser::Flush());
        Restart();
    }

    // What PlayAWhile() left, checked after a later start.
    static void ExpectThePlayersProgress() {
        // The digits are the stars of the first levels, 3 + 2 + 1 + 0 = 6 in total, and the first
        // L stands at index 4, which is the value expected in firstLock.
        EXPECT_EQ(std::string(Parser::infos.begin(), Parser::infos.begin() + 5), "3210L");
        EXPECT_EQ(Parser::firstLock, 4);
        EXPECT_EQ(Parser::GetStars(), 6);
        EXPECT_TRUE(Parser::ShopInfo.at(static_cast<std::size_t>(ItemsType::Fish)));
        EXPECT_TRUE(Parser::ShopInfo.at(static_cast<std::size_t>(ItemsType::Steak)));
        EXPECT_EQ(Parser::Lieks, 12);
        EXPECT_EQ(Parser::Money, 3456);
        EXPECT_EQ(Parser::Rubyne, 7);
        EXPECT_EQ(Parser::Energy, 500);
        EXPECT_FLOAT_EQ(Parser::Volume, 0.25f);
        EXPECT_TRUE(Parser::IsOnSound);
        EXPECT_FALSE(Parser::IsOnMusic);
        EXPECT_FALSE(Parser::IsEstimate);
    }

    // Every file in the data folder (and below it) with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        // Names are relative to the data folder, and a folder is recorded by a marker in place of
        // bytes. Two snapshots are equal only if names and contents both match, so an extra
        // temporary or copy shows up as well.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string name = fs::relative(e.path(), dir).string();
            files[name] = e.is_regular_file() ? ReadAll(e.path().string()) : "<folder>";
        }
        return files;
    }
    // Empties the data folder first, so copies and temporaries from an earlier round do not
    // survive. The map is sorted by name, which puts a folder before the files inside it, so it
    // exists by the time they are written.
    void Restore(const std::map<std::string, std::string>& files) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        for (const auto& [name, bytes] : files) {
            if (bytes == "<folder>") fs::create_directories(File(name));
            else WriteAll(File(name), bytes);
        }
    }
    // Moves the modification time into the past, so a test can have an hour-old file without
    // waiting.
    static void SetAge(const std::string& path, seconds age) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    }
};

}  // namespace

TEST_F(RestoreTest, AStartCutShortAtAnyWriteOfItsRestoreRestoresAgainNextTime) {
    PlayAWhile();
    struct Damage {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*apply)(const std::string& prefsPath);
    };
    const Damage damages[] = {
        {"garbage", [](const std::string& p) { WriteAll(p, "garbage"); }},
        {"cut off mid-entry", [](const std::string& p) { WriteAll(p, ReadAll(p).substr(0, 40)); }},
        {"lost", [](const std::string& p) { fs::remove(p); }},
    };
    const WriteStep steps[] = {WriteStep::CreateTemp, WriteStep::Write, WriteStep::Sync, WriteStep::Rename};
    const auto played = Snapshot();
    for (const Damage& damage : damages) {
        // The writes of an uninterrupted restoring start, counted.
        Restore(played);
        damage.apply(PrefsPath());
        const auto damaged = Snapshot();
        int writes = 0;
        // This hook refuses nothing and only counts. A write reports CreateFolder once, as its
        // first step, so counting that step counts the writes, and the loops below need no fixed
        // number.
        engine::Storage::SetFaultHook([&](WriteStep step, const std::string&) {
            writes += step == WriteStep::CreateFolder;
            return false;
        });
        Restart();
        Parser::Load();
        engine::Storage::SetFaultHook(nullptr);
        ASSERT_GE(writes, 2) << damage.name << ": the backup and the file are written";

        // Tries the four steps in turn for each counted write: with two writes that makes 8
        // interrupted starts per kind of damage.
        for (int cut = 0; cut < writes; ++cut)
            for (WriteStep at : steps) {
                SCOPED_TRACE(std::string(damage.name) + ", write " + std::to_string(cut) + ", step " +
                             std::to_string(static_cast<int>(at)));
                // The round before ended with a repaired folder, so the damage has to be put back
                // first.
                Restore(damaged);
                Restart();
                // The disk refuses that step of that write, and the process dies
                // there: nothing after it reaches the disk.
                int call = -1;
                bool dead = false;
                engine::Storage::SetFaultHook([&](WriteStep step, const std::string&) {
                    // The count starts at -1 so that the first write gets number 0. With cut 1 and
                    // step Sync, write 0 goes through whole and write 1 passes its steps until
                    // Sync is refused.
                    call += step == WriteStep::CreateFolder;
                    // Once set, dead stays set. Refusing only the chosen step would let later
                    // writes succeed, which a killed process could not do.
                    dead = dead || (call == cut && step == at);
                    return dead;
                });
                Parser::Load();
                engine::Storage::SetFaultHook(nullptr);

                // This start runs without a hook and finds only what the interrupted one left on
                // disk; the full progress must still come out of it.
                Restart();
                Log::Clear();
                Parser::Load();
                ExpectThePlayersProgress();
                // One tap on the sound button saves: still everything there.
                Parser::SaveLevels();
                ASSERT_TRUE(Parser::Flush());
                Restart();
                Parser::Load();
                // Restoring must also hold for the start after a save: had the backup been
                // overwritten with an empty state, the loss would show here.
                EXPECT_FALSE(Log::Contains(LogLevel::Error, "starts over"));
                ExpectThePlayersProgress();
            }
    }
}

TEST_F(RestoreTest, ALostFileBesideAFullBackupIsRestoredAndRewritten) {
    PlayAWhile();
    fs::remove(PrefsPath());
    Parser::Load();
    // A lost file gives two messages, the LAG warning and an error that says it is missing.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "LAG"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "is missing"));
    ExpectThePlayersProgress();
    EXPECT_TRUE(Parser::lastLoad.restored);

    // Neither a save nor a flush was called, so Load itself has written the file back.
    ASSERT_TRUE(fs::exists(PrefsPath())) << "rewritten at once";
    Restart();
    // Without clearing, the LAG line of the first start would still be in the log and fail the
    // check below.
    Log::Clear();
    Parser::Load();
    EXPECT_FALSE(Log::Contains("LAG"));
    ExpectThePlayersProgress();
}

TEST_F(RestoreTest, AFileLackingAKeyTakesTheBackupsRealValue) {
    PlayAWhile();
    const std::string complete = ReadAll(PrefsPath());
    struct Case {
        const char* key;
        bool empty;  // the key is there with an empty text, rather than absent
    };
    const Case cases[] = {{"LevelInfo", false}, {"LevelInfo", true}, {"ShopInfo", false}, {"Lieks", true},
                          {"Money", false},     {"Rubyne", true},    {"Energy", false},   {"Volume", false},
                          {"IsOnMusic", false}, {"IsEstimate", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.empty ? " empty" : " absent"));
        // Parsing the complete file, changing one entry and serialising again keeps the file well
        // formed, so the missing or empty key is the only thing wrong with it.
        PrefsFile::Table table;
        std::string error;
        ASSERT_TRUE(PrefsFile::Deserialize(complete, table, error));
        if (c.empty) table[c.key] = std::string();
        else table.erase(c.key);
        WriteAll(PrefsPath(), PrefsFile::Serialize(table));
        Restart();
        Log::Clear();
        Parser::Load();
        // An incomplete file is not treated as a damaged one: the other values come from the file,
        // and only the gap is filled from the backup.
        EXPECT_FALSE(Log::Contains("LAG")) << "the file itself loads";
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, std::string("\"") + c.key + "\" is missing or empty"));
        ExpectThePlayersProgress();
        // The next flush puts the key back into the file.
        ASSERT_TRUE(Parser::Flush());
        // No setter ran between Load and Flush, so filling the gap must itself have marked the
        // store as changed.
        EXPECT_NE(ReadAll(PrefsPath()).find(std::string(c.key) + " : "), std::string::npos);
    }
}

TEST_F(RestoreTest, AFileLackingAKeyKeepsTheDefaultWhenTheBackupHoldsNothingMore) {
    Parser::Load();
    Parser::SaveLevels();  // a backup of a fresh start
    ASSERT_TRUE(Parser::Flush());
    PrefsFile::Table table;
    std::string error;
    ASSERT_TRUE(PrefsFile::Deserialize(ReadAll(PrefsPath()), table, error));
    // The backup holds the same values that a fresh start gives, so taking them would gain
    // nothing. The defaults apply, with no warning and an empty fromBackup list.
    table.erase("LevelInfo");
    table.erase("Money");
    WriteAll(PrefsPath(), PrefsFile::Serialize(table));
    Restart();
    Log::Clear();
    Parser::Load();
    EXPECT_FALSE(Log::Contains("is missing or empty"));
    EXPECT_TRUE(Parser::lastLoad.fromBackup.empty());
    EXPECT_EQ(Parser::firstLock, 1);
    EXPECT_EQ(Parser::infos.size(), 151u);
}

TEST_F(RestoreTest, ADamagedFileRestoresEnergyAndTheSettingsFromTheBackup) {
    PlayAWhile();
    const std::string backupBefore = ReadAll(BackupPath());
    struct Case {
        const char* name;
        std::string text;
    };
    // The third case is well formed for PrefsFile, since both entries are text. It fails only when
    // Energy is needed as a number, after a LevelInfo of "3" may already have been read; the
    // result must still be the backup's levels and not a mixture.
    const Case cases[] = {
        {"garbage", "garbage"},
        {"empty", ""},
        {"a bad number first", "LevelInfo : 3 : System.String ; Energy : lots : System.String"},
        {"larger than the read limit", std::string(engine::Storage::kDefaultMaxRead + 1, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(PrefsPath(), c.text);
        // A restoring start also writes the backup, so it is reset here to give the cases the same
        // starting point.
        WriteAll(BackupPath(), backupBefore);
        Restart();
        Log::Clear();
        Parser::Load();
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "LAG"));
        ExpectThePlayersProgress();
        // The file as it was is kept beside the rewritten one.
        EXPECT_EQ(fs::file_size(PrefsPath() + ".damaged"), c.text.size());
        if (c.text.size() < 100) {
            EXPECT_EQ(ReadAll(PrefsPath() + ".damaged"), c.text);
        }
        // The second start reads the rewritten file, which must hold the progress by itself and
        // not just have had it in memory.
        Restart();
        Parser::Load();
        ExpectThePlayersProgress();
    }
}

TEST_F(RestoreTest, ADamagedFileWithoutABackupSaysProgressStartsOver) {
    WriteAll(PrefsPath(), "garbage");
    Parser::Load();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no backup copy"));
    // With no backup at hand, the log must not claim that anything was recovered; Energy is back
    // at the starting 1000.
    EXPECT_FALSE(Log::Contains("comes from the backup"));
    EXPECT_EQ(Parser::Energy, 1000);
}

TEST_F(RestoreTest, AFileThatCannotBeOpenedIsLeftInPlaceAndTheGameRunsFromTheBackup) {
    PlayAWhile();
    fs::remove(PrefsPath());
    fs::create_directory(PrefsPath());  // a folder where the file should be
    // A file inside the folder makes it possible to see later that the folder was neither emptied
    // nor replaced.
    WriteAll(PrefsPath() + "/inside", "kept");
    const std::string backup = ReadAll(BackupPath());
    Parser::Load();
    // This differs from a damaged file, where Load rewrites both the file and the backup at once.
    // Here the content is unknown, so loading leaves the disk alone.
    EXPECT_EQ(ReadAll(BackupPath()), backup) << "loading writes nothing";
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "LAG"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "left as it is"));
    ExpectThePlayersProgress();
    EXPECT_FALSE(Parser::Flush()) << "no file can replace a folder";
    EXPECT_EQ(ReadAll(PrefsPath() + "/inside"), "kept");
    EXPECT_FALSE(fs::exists(PrefsPath() + ".damaged")) << "not damage";
}

TEST_F(RestoreTest, AnIntactFileWithoutReadPermissionIsReplacedOnlyByTheNextSave) {
    // Root can open the file whatever its mode, so the unreadable state could not be produced.
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
    PlayAWhile();
    const std::string intact = ReadAll(PrefsPath());
    ASSERT_EQ(::chmod(PrefsPath().c_str(), 0), 0);
    Parser::Load();
    // The file could not be read, so these values came from the backup.
    ExpectThePlayersProgress();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "left as it is"));
    ASSERT_EQ(::chmod(PrefsPath().c_str(), 0644), 0);
    EXPECT_EQ(ReadAll(PrefsPath()), intact) << "loading changed nothing";
    // Read permission was given back only to compare the bytes; it is taken away again so that the
    // save below meets the unreadable file.
    ASSERT_EQ(::chmod(PrefsPath().c_str(), 0), 0);

    Parser::AddLieks(1);
    // The file's own mode does not stop this save: the new content is renamed into place, and a
    // rename needs write permission on the folder, not on the file it replaces.
    ASSERT_TRUE(Parser::Flush());
    Restart();
    Parser::Load();
    // 12 from before plus the 1 just added. Money was not touched in this run, so finding it too
    // shows that the values taken from the backup were saved along with the new one.
    EXPECT_EQ(Parser::Lieks, 13) << "the save wrote the whole current state";
    EXPECT_EQ(Parser::Money, 3456);
}

TEST_F(RestoreTest, AnUnreadableFileWithoutABackupIsNeverReplaced) {
    fs::create_directory(PrefsPath());
    Parser::Load();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "nothing replaces it"));
    fs::remove(PrefsPath());  // even once the way is free, this run writes no file
    Parser::AddAndSaveLevel(1, 1);
    // The outcome depends on the backup: with one, the next save may replace an unreadable file,
    // as in the test above; without one, the store stays held back for the whole run, since saving
    // would put a fresh game over progress nobody could read.
    EXPECT_FALSE(Parser::Flush());
    EXPECT_FALSE(fs::exists(PrefsPath()));
}

TEST_F(RestoreTest, StaleTemporariesOfAKilledSaveGoAndAFreshOneStays) {
    struct Temp {
        std::string name;
        seconds age;
        bool removed;
    };
    // Removal needs a known file name, a tail of six letters or digits after ".tmp." and enough
    // age. "fresh1" has the right form and is kept only because it is new; "a-b_c." has six
    // characters, but not all are letters or digits.
    const Temp files[] = {
        {"PlayerPrefs.txt.tmp.a1B2c3", hours{1}, true},
        {"EngineStore.txt.tmp.Zz9Yy8", minutes{11}, true},
        {"PlayerPrefs.txt.damaged.tmp.q1w2e3", hours{30}, true},
        {"PlayerPrefs.txt.tmp.fresh1", seconds{0}, false},  // a save running in another game
        {"PlayerPrefs.txt.tmp.old", hours{1}, false},        // not one of ours: too short
        {"notes.txt.tmp.a1B2c3", hours{1}, false},           // not a file the game writes
        {"PlayerPrefs.txt.tmp.a-b_c.", hours{1}, false},
    };
    for (const Temp& f : files) {
        WriteAll(File(f.name), "partial");
        SetAge(File(f.name), f.age);
    }
    // The name and the age both qualify for removal, so only its being a folder can save it.
    fs::create_directory(File("EngineStore.txt.tmp.folder"));
    SetAge(File("EngineStore.txt.tmp.folder"), hours{1});

    Parser::Load();
    for (const Temp& f : files) EXPECT_EQ(fs::exists(File(f.name)), !f.removed) << f.name;
    EXPECT_TRUE(fs::is_directory(File("EngineStore.txt.tmp.folder"))) << "only regular files are removed";
    // Three is the number of entries above that are marked as removed.
    EXPECT_TRUE(Log::Contains("Removed 3 temporary file(s)"));
}

TEST_F(RestoreTest, TheReportChangesNothingOnDiskAndSaysWhatAStartWouldDo) {
    PlayAWhile();
    const std::string intact = ReadAll(PrefsPath());
    PrefsFile::Table lacking;
    std::string error;
    ASSERT_TRUE(PrefsFile::Deserialize(intact, lacking, error));
    lacking.erase("LevelInfo");
    struct Case {
        const char* name;
        // The lambdas are stored as function pointers and cannot capture, so the table without
        // LevelInfo is passed in as an argument.
        void (*apply)(const std::string& prefs, const PrefsFile::Table& lacking);
        const char* says;
    };
    const Case cases[] = {
        {"intact", [](const std::string&, const PrefsFile::Table&) {}, "loads the file as it is"},
        {"damaged", [](const std::string& p, const PrefsFile::Table&) { WriteAll(p, "x"); }, "a copy is kept as"},
        {"lost", [](const std::string& p, const PrefsFile::Table&) { fs::remove(p); },
         "is missing; the progress comes from the backup copy"},
        {"a folder in its place",
         [](const std::string& p, const PrefsFile::Table&) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "left as it is"},
        {"lacking a key",
         [](const std::string& p, const PrefsFile::Table& l) { WriteAll(p, PrefsFile::Serialize(l)); },
         "\"LevelInfo\" is missing or empty"},
        {"with a stale temporary",
         [](const std::string& p, const PrefsFile::Table&) {
             // A real start would delete this old temporary; the report has to leave it where it
             // is.
             WriteAll(p + ".tmp.a1b2c3", "partial");
             SetAge(p + ".tmp.a1b2c3", hours{2});
         },
         "loads the file as it is"},
    };
    const auto played = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore(played);
        c.apply(PrefsPath(), lacking);
        const auto before = Snapshot();
        Restart();
        // The report goes through the same loading as a start, but must leave the copying,
        // restoring and tidying undone and only describe them.
        const std::string report = ProgressReport();
        EXPECT_NE(report.find(c.says), std::string::npos) << report;
        // The total is the same in the six cases: where the file is lost, damaged or lacks
        // LevelInfo, the backup supplies the levels.
        EXPECT_NE(report.find("Total stars: 6"), std::string::npos) << report;
        EXPECT_NE(report.find("Energy: 500"), std::string::npos) << report;
        // Whatever runs after it in the same process writes nothing either.
        Parser::AddMoney(1);
        Parser::SaveLevels();
        // The report leaves the store held back for the rest of the process, so even an explicit
        // save after it is refused.
        EXPECT_FALSE(Parser::Flush());
        EXPECT_EQ(Snapshot(), before) << "every byte of the folder as it was";
    }
}

TEST_F(RestoreTest, TheReportNamesItemZeroAndAnUnknownSaveTime) {
    // The file has only a ShopInfo entry. Its single "1" marks the item at index 0 as bought,
    // which the report must list although that item is called "none".
    WriteAll(PrefsPath(), "ShopInfo : 1 : System.String");
    const std::string report = ProgressReport();
    EXPECT_NE(report.find("Bought shop items: item 0 (\"none\")"), std::string::npos) << report;
    EXPECT_NE(report.find("Last saved: unknown (the file has no \"OldTime\")"), std::string::npos) << report;

    // The first report left Parser loaded and held back, so a new run has to begin before the
    // second file is read.
    Restart();
    WriteAll(PrefsPath(), "OldTime : 2026-12-01T08:00:00Z : System.String");
    const std::string dated = ProgressReport();
    EXPECT_NE(dated.find("Bought shop items: nothing"), std::string::npos) << dated;
    EXPECT_NE(dated.find("Last saved: 2026-12-01T08:00:00Z"), std::string::npos) << dated;
}

TEST_F(RestoreTest, TheProgressCommandOnlyReads) {
    PlayAWhile();
    // The file is unusable but the backup is complete, the case in which a normal start would
    // write the most.
    WriteAll(PrefsPath(), "garbage");
    const auto before = Snapshot();
    std::ostringstream out, err;
    EXPECT_EQ(app::RunMain({"progress", "--data-dir", dir}, out, err), app::kExitOk);
    EXPECT_NE(out.str().find("the progress comes from the backup copy"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Total stars: 6"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("no saved progress"), std::string::npos) << out.str();
    // The restore is described in the output but not carried out: there is no rewritten file and
    // no ".damaged" copy.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RestoreTest, TheProgressCommandOnAFolderWithNothingSavedSaysSoWithoutSoundingLikeAFault) {
    std::ostringstream out, err;
    EXPECT_EQ(app::RunMain({"progress", "--data-dir", dir}, out, err), app::kExitOk);
    const std::string text = out.str();
    EXPECT_NE(text.find("There is no saved progress yet in " + dir), std::string::npos) << text;
    EXPECT_NE(text.find("starts afresh, at level 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Last saved: never"), std::string::npos) << text;
    // These phrases fit a file that has gone wrong; a player who has not saved yet must not meet
    // them.
    for (const char* alarming : {"holds nothing", "did not load", "damaged"})
        EXPECT_EQ(text.find(alarming), std::string::npos) << alarming << " in:\n" << text;
    EXPECT_TRUE(fs::is_empty(dir)) << "only reads";
}
