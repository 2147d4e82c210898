/*
 * Checks that a successful file replacement is reported to the registered listener once the new
 * contents can be read, and that a failed one is not. The listener and the fault hook are global
 * state, so the tests clear them before the locals they captured go away. The key-value store
 * takes the same route: its Save ends in a replacement that the listener hears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage.h"
#include "engine/storage_events.h"
#include "temp_data_dir.h"

using engine::Storage;
using engine::StorageEvents;
using engine::WriteStep;

namespace {

// Collects what the listener hears, and removes it at the end.
struct Heard {
    std::vector<std::string> paths;
    Heard() {
        // The callback holds this, so a Heard must stay where it was built until its destructor
        // clears the listener.
        StorageEvents::SetReplacedListener([this](const std::string& p) { paths.push_back(p); });
    }
    ~Heard() { StorageEvents::SetReplacedListener(nullptr); }
};

}  // namespace

TEST(StorageEventsTest, AReplacedFileIsAnnouncedOnceItHoldsTheNewContents) {
    ScopedDataDir data;
    const std::string path = Storage::PathInDataDir("PlayerPrefs.txt");
    std::string contentsWhenHeard;
    // Reading the file from inside the callback proves that the new contents are in place by then,
    // not just after ReplaceFile returns.
    StorageEvents::SetReplacedListener([&](const std::string& p) { contentsWhenHeard = Storage::ReadFile(p).data; });
    ASSERT_TRUE(Storage::ReplaceFile(path, "Money=5"));
    EXPECT_EQ(contentsWhenHeard, "Money=5");
    StorageEvents::SetReplacedListener(nullptr);

    Heard heard;
    ASSERT_TRUE(Storage::ReplaceFile(path, "Money=6"));
    ASSERT_TRUE(Storage::ReplaceFile(Storage::PathInDataDir("EngineStore.txt"), "x"));
    EXPECT_EQ(heard.paths, (std::vector<std::string>{path, Storage::PathInDataDir("EngineStore.txt")}));
}

TEST(StorageEventsTest, AFailedReplaceIsNotAnnounced) {
    // A save that did not happen must not be copied on as if it had.
    for (WriteStep failing : {WriteStep::CreateFolder, WriteStep::CreateTemp, WriteStep::Write, WriteStep::Sync,
                              WriteStep::Rename}) {
        ScopedDataDir data;
        Heard heard;
        Storage::SetFaultHook([failing](WriteStep step, const std::string&) { return step == failing; });
        // The sub folder does not exist yet in the fresh data folder, so the CreateFolder step has
        // real work to refuse.
        EXPECT_FALSE(Storage::ReplaceFile(Storage::PathInDataDir("sub/PlayerPrefs.txt"), "Money=5"));
        Storage::SetFaultHook(nullptr);
        EXPECT_TRUE(heard.paths.empty()) << static_cast<int>(failing);
    }
}

TEST(StorageEventsTest, TheEngineStoresSaveIsAnnounced) {
    ScopedDataDir data;
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    // Save needs a pending change, because a store with nothing new writes no file and so would
    // announce nothing.
    store.SetInt("Money", 5);
    Heard heard;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(heard.paths, std::vector<std::string>{store.Path()});
}
