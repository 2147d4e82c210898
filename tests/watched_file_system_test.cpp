/*
 * Checks that a file-system layer reports a change to its listener once the change has succeeded,
 * and stays silent otherwise. Watched installs the layer over the POSIX files, so both Storage and
 * engine::Files() pass through it, and the listener records each path it is given. Replacements
 * and removals must be heard; failed ones, reads and listings must not. The installed layer is
 * global, so tests that need a file beforehand write it before making Watched, and each test has
 * its own data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/storage.h"
#include "engine/watched_file_system.h"
#include "temp_data_dir.h"

using engine::Storage;
using engine::WatchedFileSystem;
using engine::WriteStep;

namespace {

// The POSIX files behind a watched layer, installed for the test's lifetime;
// `heard` lists the paths the listener was told about.
struct Watched {
    // Declared before `files`, so the strings the listener writes to exist before it and are
    // destroyed after it.
    std::vector<std::string> heard;
    std::string contentsWhenHeard;  // of the last file heard, read at that moment
    WatchedFileSystem files{engine::PosixFileSystem(), [this](const std::string& path) {
                                heard.push_back(path);
                                // Reads from the POSIX files directly, not through the watched
                                // layer, to see what is on the disk at the moment of the call. The
                                // lambda holds `this`, so a copy of a Watched would still report
                                // to the first one.
                                contentsWhenHeard = engine::PosixFileSystem().ReadWhole(path, 1024).data;
                            }};
    Watched() { engine::InstallFileSystem(&files); }
    // Runs before the members are destroyed, so the global pointer never refers to a dead layer.
    ~Watched() { engine::InstallFileSystem(nullptr); }
};

}  // namespace

TEST(WatchedFileSystemTest, AReplacedFileIsHeardOnceItHoldsTheNewContents) {
    ScopedDataDir data;
    Watched watched;
    const std::string prefs = Storage::PathInDataDir("PlayerPrefs.txt");
    ASSERT_TRUE(Storage::ReplaceFile(prefs, "Money=5"));
    EXPECT_EQ(watched.contentsWhenHeard, "Money=5");
    ASSERT_TRUE(Storage::ReplaceFile(Storage::PathInDataDir("EngineStore.txt"), "x"));
    // Just the two final paths, in order: the temporary file each replacement goes through is not
    // reported.
    EXPECT_EQ(watched.heard, (std::vector<std::string>{prefs, Storage::PathInDataDir("EngineStore.txt")}));
}

TEST(WatchedFileSystemTest, AFailedReplaceIsNotHeard) {
    // A save that did not happen must not be copied on as if it had.
    for (WriteStep failing : {WriteStep::CreateFolder, WriteStep::CreateTemp, WriteStep::Write, WriteStep::Sync,
                              WriteStep::Rename}) {
        ScopedDataDir data;
        Watched watched;
        // Returning true makes that step fail, so each turn of the loop breaks the replacement at
        // a different point.
        Storage::SetFaultHook([failing](WriteStep step, const std::string&) { return step == failing; });
        EXPECT_FALSE(Storage::ReplaceFile(Storage::PathInDataDir("sub/PlayerPrefs.txt"), "Money=5"));
        // The hook is global too and would make later writes fail.
        Storage::SetFaultHook(nullptr);
        EXPECT_TRUE(watched.heard.empty()) << static_cast<int>(failing);
    }
}

TEST(WatchedFileSystemTest, ARemovalIsHeardAndAFailedOneIsNot) {
    ScopedDataDir data;
    Watched watched;
    const std::string path = Storage::PathInDataDir("PlayerPrefs.txt.tmp.abc123");
    // Written with a plain stream, past the layer, so the removal is the one change it can hear.
    std::ofstream(path) << "half a file";
    std::string error;
    ASSERT_TRUE(engine::Files().Remove(path, error)) << error;
    EXPECT_EQ(watched.heard, std::vector<std::string>{path});
    EXPECT_FALSE(engine::Files().Remove(path, error));  // gone already
    EXPECT_EQ(watched.heard.size(), 1u);
}

TEST(WatchedFileSystemTest, ReadingAndListingChangeNothingAndAreNotHeard) {
    ScopedDataDir data;
    // Saved before the layer is installed, so `heard` starts empty.
    ASSERT_TRUE(Storage::ReplaceFile(Storage::PathInDataDir("PlayerPrefs.txt"), "Money=5"));
    Watched watched;
    EXPECT_EQ(Storage::ReadFile(Storage::PathInDataDir("PlayerPrefs.txt")).data, "Money=5");
    EXPECT_TRUE(engine::Files().Exists(Storage::PathInDataDir("PlayerPrefs.txt")));
    std::vector<engine::FileEntry> entries;
    EXPECT_TRUE(engine::Files().List(Storage::DataDir(), entries));
    // One entry also shows that the replacement left no temporary file behind.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_TRUE(watched.heard.empty());
}

TEST(WatchedFileSystemTest, TheEngineStoresSaveIsHeard) {
    ScopedDataDir data;
    Watched watched;
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    store.SetInt("Money", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(watched.heard, std::vector<std::string>{store.Path()});
}
