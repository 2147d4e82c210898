/*
 * Tests file storage from the bottom up: where the data folder lies, how a file is replaced and
 * read, and how the key-value store keeps its values in such a file. Replacement runs through
 * named steps, and a fault hook refuses a chosen one to show that the old file survives. The store
 * tests save through one object and often read back through the file or a second object, so that
 * what is checked has been on disk. The data folder, the hook, the log and the shared store are
 * global, and the fixtures reset them around each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <optional>

#include "engine/log.h"
#include "engine/storage.h"
#include "temp_data_dir.h"

using engine::KeyValueStore;
using engine::LogLevel;
using engine::ReadStatus;
using engine::Storage;
using engine::WriteStep;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The old value is copied into a string,
    // because the pointer from getenv may stop being valid once the variable changes. The name is
    // kept as a bare pointer, so it must outlive the object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again rather than left as an empty string.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(StorageDataDirTest, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A usable XDG_DATA_HOME wins over HOME, and a trailing slash on either does not end up
    // doubled in the result. An empty or relative XDG value counts as unset. With neither variable
    // there is still an answer, a folder relative to the working directory.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/snackstand"},
        {"/data/xdg/", "/home/p", "/data/xdg/snackstand"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/snackstand"},  // not absolute: ignored
        {"", "/home/p/", "/home/p/.local/share/snackstand"},
        {nullptr, "/home/p", "/home/p/.local/share/snackstand"},
        {nullptr, nullptr, "./snackstand-data"},
    };
    for (const Case& c : cases) {
        // Both guards live for one pass of the loop, so each row starts from the real environment
        // and not from the row before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Storage::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(StorageDataDirTest, SetDataDirOverridesAndEmptyGoesBackToDefault) {
    // Trailing slashes are dropped on setting, which is why PathInDataDir can join with a single
    // slash.
    Storage::SetDataDir("/tmp/some/dir//");
    EXPECT_EQ(Storage::DataDir(), "/tmp/some/dir");
    EXPECT_EQ(Storage::PathInDataDir("PlayerPrefs.txt"), "/tmp/some/dir/PlayerPrefs.txt");
    Storage::SetDataDir("");
    EXPECT_EQ(Storage::DataDir(), Storage::DefaultDataDir());
}

class StorageTest : public TempDataDir {};

TEST_F(StorageTest, ReplaceCreatesMissingFoldersAndReadsBack) {
    const std::string path = dir + "/not/yet/there/file.txt";
    // The explicit length of 5 keeps the bytes after the embedded NUL. Without it the string would
    // end after the first letter, and the test would not show that contents are handled as binary.
    ASSERT_TRUE(Storage::ReplaceFile(path, std::string("a\0b\nc", 5)));
    const engine::ReadResult read = Storage::ReadFile(path);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.data, std::string("a\0b\nc", 5));

    // The second text is shorter than its successor checks need for overlap: any bytes left over
    // from the first contents would show up after it.
    ASSERT_TRUE(Storage::ReplaceFile(path, "shorter"));
    EXPECT_EQ(Storage::ReadFile(path).data, "shorter");
}

TEST_F(StorageTest, ReadTellsMissingFromFailed) {
    EXPECT_EQ(Storage::ReadFile(dir + "/nothing.txt").status, ReadStatus::Missing);

    // A folder exists but cannot be read as a file, so it must come back as Failed. Missing is
    // kept for a path where nothing is there.
    const engine::ReadResult folder = Storage::ReadFile(dir);
    EXPECT_EQ(folder.status, ReadStatus::Failed);
    EXPECT_NE(folder.error.find("folder"), std::string::npos);

    WriteAll(dir + "/big.txt", std::string(1000, 'x'));
    // The second argument is the largest size accepted, itself included: 1000 bytes fail with a
    // limit of 999 and load with 1000. A refused read hands back no partial data.
    const engine::ReadResult big = Storage::ReadFile(dir + "/big.txt", 999);
    EXPECT_EQ(big.status, ReadStatus::Failed);
    EXPECT_NE(big.error.find("too large"), std::string::npos);
    EXPECT_TRUE(big.data.empty());
    EXPECT_EQ(Storage::ReadFile(dir + "/big.txt", 1000).data.size(), 1000u);
}

TEST_F(StorageTest, AFailingStepLeavesTheOldFileAndNoTemporaryFile) {
    const std::string path = dir + "/save.txt";
    ASSERT_TRUE(Storage::ReplaceFile(path, "old contents"));

    for (WriteStep failing : {WriteStep::CreateFolder, WriteStep::CreateTemp, WriteStep::Write, WriteStep::Sync,
                              WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        // Without clearing, a warning from the previous step could satisfy the checks for this
        // one.
        engine::Log::Clear();
        Storage::SetFaultHook([failing](WriteStep step, const std::string&) { return step == failing; });
        std::string error;
        EXPECT_FALSE(Storage::ReplaceFile(path, "new contents that never arrive", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, path));
        EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "the previous file is unchanged"));
        EXPECT_EQ(ReadAll(path), "old contents");
        // Listing the folder would reveal a temporary file left behind by the steps that come
        // after its creation.
        EXPECT_EQ(Files(), std::vector<std::string>{"save.txt"});
    }

    // A first save that fails says that there is still no file, not that an old one was kept.
    engine::Log::Clear();
    Storage::SetFaultHook([](WriteStep step, const std::string&) { return step == WriteStep::Rename; });
    EXPECT_FALSE(Storage::ReplaceFile(dir + "/first.txt", "never arrives"));
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "there is still no such file"));
    EXPECT_FALSE(engine::Log::Contains(LogLevel::Warning, "unchanged"));

    Storage::SetFaultHook(nullptr);
    // The same path can be saved again as soon as the hook is gone, so a refused replacement
    // leaves nothing that blocks the next.
    EXPECT_TRUE(Storage::ReplaceFile(path, "new contents"));
    EXPECT_EQ(ReadAll(path), "new contents");
}

TEST_F(StorageTest, DataFolderThatIsAFileRefusesWrites) {
    WriteAll(dir + "/blocker", "I am a file");
    EXPECT_FALSE(Storage::ReplaceFile(dir + "/blocker/save.txt", "x"));
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "not a folder"));
    EXPECT_EQ(ReadAll(dir + "/blocker"), "I am a file");
    // The read is Failed and not Missing, since a file standing where a folder is needed differs
    // from a save that was never made.
    EXPECT_EQ(Storage::ReadFile(dir + "/blocker/save.txt").status, ReadStatus::Failed);
}

TEST_F(StorageTest, ReadOnlyFolderRefusesWrites) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string path = dir + "/save.txt";
    ASSERT_TRUE(Storage::ReplaceFile(path, "old"));
    // This call replaces the permissions, so the owner loses the right to write and no entry in
    // the folder can be created or renamed. The first save has to come before it. ScopedDataDir
    // adds the owner's rights back before it removes the folder.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(Storage::ReplaceFile(path, "new"));
    EXPECT_EQ(ReadAll(path), "old");
}

class KeyValueStoreTest : public TempDataDir {};

TEST_F(KeyValueStoreTest, ValuesOfEveryKindSurviveASaveAndReload) {
    // Holds what a line-based, tab-separated format has to escape: a tab, line ends, a backslash
    // followed by a plain n, and a backslash at the very end. It serves as key and as value, so
    // both sides are covered.
    const std::string awkward = "tab\there\nnew line\\n not an escape\r\\";
    {
        // The inner scope ends the first store, so the second one below can get its values from
        // the file alone.
        KeyValueStore store(BackupPath());
        store.SetString("LevelInfo", "3210LLL");
        store.SetString(awkward, awkward);
        store.SetString("empty", "");
        store.SetInt("Lieks", INT_MIN);
        store.SetInt("Money", INT_MAX);
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("tiny", 1.17549435e-38f);
        store.SetFloat("inf", INFINITY);
        store.SetFloat("nan", NAN);
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(BackupPath());
    EXPECT_EQ(store.GetString("LevelInfo"), "3210LLL");
    EXPECT_EQ(store.GetString(awkward), awkward);
    // An empty string is a stored value, so the key exists and the caller's default is not used.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetInt("Lieks"), INT_MIN);
    EXPECT_EQ(store.GetInt("Money"), INT_MAX);
    // Floats are compared exactly, so the saved text must carry enough digits to give back the
    // same value.
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(store.GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(store.GetFloat("inf"), INFINITY);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_FALSE(engine::Log::Contains(LogLevel::Warning, ""));
}

TEST_F(KeyValueStoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
    KeyValueStore store(BackupPath());
    store.SetString("text", "12");
    store.SetInt("number", 7);
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetString("absent", "0LLLL"), "0LLLL");
    EXPECT_EQ(store.GetInt("absent", 5), 5);
    // The text "12" looks like a number but was stored as a string, so GetInt gives the default
    // and logs a warning. An integer is not converted for GetFloat either, while GetString does
    // give it as text.
    EXPECT_EQ(store.GetInt("text", 5), 5);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "\"text\" is not an integer"));
    EXPECT_EQ(store.GetFloat("number", 2.0f), 2.0f);
    EXPECT_EQ(store.GetString("number"), "7");
}

TEST_F(KeyValueStoreTest, DamagedLinesAreSkippedAndTheRestLoads) {
    WriteAll(BackupPath(),
             "\xEF\xBB\xBFsnackstand-kv 1\n"
             "s\tLevelInfo\t21L\n"
             "i\tLieks\tlots\n"             // integer that does not parse
             "x\tOdd\tkind\n"               // unknown kind
             "s\tno value\n"                // missing field
             "s\tbroken\tends with \\\n"    // dangling escape
             "i\tMoney\t40\r\n"             // CRLF line end
             "i\tMoney\t41\n"               // repeated key: the later wins
             "f\tVolume\t0.5");             // no final line end
    KeyValueStore store(BackupPath());
    EXPECT_EQ(store.GetString("LevelInfo"), "21L");
    EXPECT_FALSE(store.HasKey("Lieks"));
    EXPECT_FALSE(store.HasKey("Odd"));
    EXPECT_FALSE(store.HasKey("no value"));
    EXPECT_FALSE(store.HasKey("broken"));
    EXPECT_EQ(store.GetInt("Money"), 41);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    for (const char* line : {":3:", ":4:", ":5:", ":6:", ":8:"})
        EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, line)) << line;
}

TEST_F(KeyValueStoreTest, SavesOnlyChangesAndRetriesAfterARefusedWrite) {
    KeyValueStore store(BackupPath());
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(Files().empty()) << "nothing changed, nothing written";

    store.SetInt("Rubyne", 3);
    Storage::SetFaultHook([](WriteStep step, const std::string&) { return step == WriteStep::Rename; });
    EXPECT_FALSE(store.Save());
    // A refused write keeps both the value in memory and the mark that it is unsaved. If the mark
    // were cleared, the next Save would take it for nothing to do and the change would be lost.
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("Rubyne"), 3);
    EXPECT_TRUE(Files().empty());

    Storage::SetFaultHook(nullptr);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    // Compares the exact file text: a header line, then kind, key and value separated by tabs,
    // with a line end after the entry.
    EXPECT_EQ(ReadAll(BackupPath()), "snackstand-kv 1\ni\tRubyne\t3\n");
}

TEST_F(KeyValueStoreTest, SharedStoreFollowsTheDataFolder) {
    KeyValueStore::Shared().SetString("where", "first");
    ASSERT_TRUE(KeyValueStore::Shared().Save());
    EXPECT_EQ(KeyValueStore::Shared().Path(), BackupPath());

    const std::string other = dir + "/other";
    // The shared store belongs to the current data folder, so the test calls Shared() again after
    // each switch. The value saved in the first folder is absent in the other and present again on
    // return.
    Storage::SetDataDir(other);
    EXPECT_EQ(KeyValueStore::Shared().Path(), other + "/EngineStore.txt");
    EXPECT_FALSE(KeyValueStore::Shared().HasKey("where"));

    Storage::SetDataDir(dir);
    EXPECT_EQ(KeyValueStore::Shared().GetString("where"), "first");
}
