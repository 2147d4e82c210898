// Storage reaches files only through the installed file layer: a folder kept
// in memory stands in for the disk here, as a backend without POSIX files would.
#include <gtest/gtest.h>

#include <map>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/storage.h"

using engine::FileEntry;
using engine::ReadStatus;
using engine::Storage;
using engine::WriteStep;

namespace {

// Keeps a folder in two maps, one for contents and one for modification times, and runs the
// engine's storage code against it. The fixture installs this layer, points the data directory at
// "/save" and drops the shared key-value store, so reads and writes made through Storage land in
// the maps. The tests also fill the maps directly to set up old or half-written files, then check
// both what Storage reports and what is left in them. The clock stands still at 1000 unless a test
// moves it, which makes file ages exact.
class MemoryFiles : public engine::FileSystem {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, std::int64_t> modified;
    std::int64_t now = 1000;

    // An absent path returns the result untouched, which the tests expect to read as Missing and
    // not as Failed. A file of exactly maxBytes still passes; one byte more fails and hands back
    // no data.
    engine::ReadResult ReadWhole(const std::string& path, std::size_t maxBytes) override {
        engine::ReadResult r;
        auto it = files.find(path);
        if (it == files.end()) return r;
        if (it->second.size() > maxBytes) {
            r.status = ReadStatus::Failed;
            r.error = "too large";
            return r;
        }
        r.status = ReadStatus::Ok;
        r.data = it->second;
        return r;
    }
    bool ReplaceAtomically(const std::string& path, std::string_view data, const FaultCheck& fault,
                           std::string& error) override {
        // The fault check is asked about every step, in order, before either map changes. A
        // refusal at any step therefore leaves the old content and time in place, as a failed
        // atomic replace must. No temporary entry is made on the way.
        for (WriteStep step : {WriteStep::CreateFolder, WriteStep::CreateTemp, WriteStep::Write, WriteStep::Sync,
                               WriteStep::Rename})
            if (fault && fault(step, path)) {
                error = "refused";
                return false;
            }
        files[path] = std::string(data);
        modified[path] = now;
        return true;
    }
    // Existence depends on the contents map alone, so a time that stays behind in the other map
    // does not bring the file back.
    bool Remove(const std::string& path, std::string& error) override {
        if (files.erase(path) == 0) {
            error = "no such file";
            return false;
        }
        return true;
    }
    bool Exists(const std::string& path) override { return files.count(path) > 0; }
    // Lists direct children only: for "/save" the name starts after six characters, giving
    // "PlayerPrefs.txt". A file put into the map without a time gets 0 here and so counts as very
    // old.
    bool List(const std::string& folder, std::vector<FileEntry>& out) override {
        out.clear();
        for (auto& [path, data] : files)
            if (engine::FolderOf(path) == folder) out.push_back({path.substr(folder.size() + 1), true, modified[path]});
        return true;
    }
    std::int64_t Now() override { return now; }
};

struct InstalledMemoryFiles : ::testing::Test {
    MemoryFiles memory;
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::InstallFileSystem(&memory);
        Storage::SetDataDir("/save");
        engine::KeyValueStore::ResetShared();
    }
    // The installed layer is a member of this fixture and dies with it, so it has to be
    // uninstalled here. The hook, data directory and shared store also outlive a test and would
    // leak into the next one.
    void TearDown() override {
        engine::InstallFileSystem(nullptr);
        Storage::SetFaultHook(nullptr);
        Storage::SetDataDir("");
        engine::KeyValueStore::ResetShared();
    }
};

TEST_F(InstalledMemoryFiles, ReadsWritesAndTheKeyValueStoreGoThroughTheInstalledLayer) {
    ASSERT_TRUE(Storage::ReplaceFile("/save/PlayerPrefs.txt", "Lieks 3\n"));
    EXPECT_EQ(memory.files["/save/PlayerPrefs.txt"], "Lieks 3\n");
    engine::ReadResult read = Storage::ReadFile("/save/PlayerPrefs.txt");
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.data, "Lieks 3\n");
    EXPECT_EQ(Storage::ReadFile("/save/none.txt").status, ReadStatus::Missing);
    EXPECT_EQ(Storage::ReadFile("/save/PlayerPrefs.txt", 3).status, ReadStatus::Failed);  // the size limit is passed on

    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    store.SetInt("Money", 120);
    ASSERT_TRUE(store.Save());
    // Dropping the shared store forces the next Shared() to start without the value in memory, so
    // 120 can only come from what Save wrote.
    engine::KeyValueStore::ResetShared();
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Money"), 120);
    EXPECT_EQ(memory.files.count(engine::KeyValueStore::Shared().Path()), 1u);
}

TEST_F(InstalledMemoryFiles, TheNamedFailingStepsReachTheLayerAndAFailureIsReported) {
    memory.files["/save/PlayerPrefs.txt"] = "old";
    // Folder, temporary and write steps pass; the refusal comes at Sync, before the content is
    // replaced.
    Storage::SetFaultHook([](WriteStep step, const std::string&) { return step == WriteStep::Sync; });
    std::string why;
    EXPECT_FALSE(Storage::ReplaceFile("/save/PlayerPrefs.txt", "new", &why));
    EXPECT_EQ(why, "refused");
    EXPECT_EQ(memory.files["/save/PlayerPrefs.txt"], "old");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "/save/PlayerPrefs.txt"));
}

TEST_F(InstalledMemoryFiles, StaleTemporariesAreFoundAndRemovedThroughTheLayer) {
    memory.files["/save/PlayerPrefs.txt"] = "kept";
    memory.modified["/save/PlayerPrefs.txt.tmp.a1B2c3"] = 0;  // left by a crash long ago
    memory.files["/save/PlayerPrefs.txt.tmp.a1B2c3"] = "torn";
    memory.modified["/save/PlayerPrefs.txt.tmp.Zz9Yy8"] = 990;  // a save still running elsewhere
    memory.files["/save/PlayerPrefs.txt.tmp.Zz9Yy8"] = "young";
    // Its time is 0 too, so age alone would condemn it; it is kept for its name, whose ending
    // differs in form from the two above. Of the others, one is 1000 old and goes, one is 10 old
    // and stays.
    memory.files["/save/PlayerPrefs.txt.tmp.note"] = "not ours";
    EXPECT_EQ(Storage::RemoveStaleTemporaries("/save/PlayerPrefs.txt"), 1);
    EXPECT_EQ(memory.files.count("/save/PlayerPrefs.txt.tmp.a1B2c3"), 0u);
    EXPECT_EQ(memory.files.size(), 3u);
}

TEST(FileLayer, FolderOfAPath) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // A bare name belongs to "." and a file in the root to "/", so the result is not empty in
    // either case.
    for (Case c : {Case{"/save/PlayerPrefs.txt", "/save"}, Case{"PlayerPrefs.txt", "."}, Case{"/PlayerPrefs.txt", "/"},
                   Case{"a/b/c.txt", "a/b"}})
        EXPECT_EQ(engine::FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(&engine::Files(), &engine::PosixFileSystem());  // nothing installed: the disk
}

}  // namespace
