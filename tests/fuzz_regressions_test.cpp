// Inputs the fuzz targets (fuzz/) once failed on, kept in fuzz/regressions/
// and fed here through the same readers, so every build's tests (the
// sanitizer build's too) go over them, not only the clang fuzz build.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/recording.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "progress/prefs_file.h"
#include "temp_data_dir.h"

namespace {

// Whether the reader handled the input well; `why` says what went wrong.
using Check = std::function<bool(const std::string& input, std::string& why)>;

// The limit leaves out 1000 itself: 999 bytes pass, 1000 fail. A reader that quotes a long input
// whole in its error message is caught this way.
bool Short(const std::string& message, std::string& why) {
    if (message.size() < 1000) return true;
    why = "a message of " + std::to_string(message.size()) + " bytes";
    return false;
}

// Looks at the whole log, so the log has to be cleared before an input is read; otherwise a long
// entry from an earlier input would be blamed on this one.
bool LogShort(std::string& why) {
    for (const engine::LogEntry& e : engine::Log::Entries())
        if (!Short(e.text, why)) return false;
    return true;
}

// The first part is both the reader's name and its folder under fuzz/regressions. Refusing an
// input is a good result too, as long as the message is short.
const std::pair<const char*, Check> kReaders[] = {
    {"options",
     [](const std::string& input, std::string& why) {
         // Starts with one empty argument, so back() is valid from the first character on. The
         // input "a\nb\n" becomes "a", "b" and an empty third argument.
         std::vector<std::string> args(1);
         for (char c : input) {
             if (c == '\n' || c == '\0') args.emplace_back();
             else args.back() += c;
         }
         const app::ParseResult r = app::ParseOptions(args);
         return r.ok || Short(r.error, why);
     }},
    {"prefs",
     [](const std::string& input, std::string& why) {
         PrefsFile::Table table;
         std::string error;
         const bool ok = PrefsFile::Deserialize(input, table, error);
         // The log is checked even when the table was read, since accepted input can still leave
         // messages there.
         return (ok || Short(error, why)) && LogShort(why);
     }},
    {"store",
     [](const std::string& input, std::string& why) {
         // The resulting store is dropped; getting through the call and keeping the log short is
         // the whole check.
         engine::KeyValueStore::Deserialize(input, "kept input");
         return LogShort(why);
     }},
    {"recording",
     [](const std::string& input, std::string& why) {
         const app::RecordingParse p = app::ParseRecording(input);
         return p.ok || Short(p.error, why);
     }},
};

}  // namespace

TEST(FuzzRegressions, EveryKeptInputIsHandledByItsReader) {
    const std::filesystem::path root = std::filesystem::path(SNACK_SOURCE_DIR) / "fuzz" / "regressions";
    int inputs = 0;
    for (const auto& [folder, check] : kReaders) {
        // With an error code, a folder that does not exist gives an empty walk instead of an
        // exception, so a reader without kept inputs is passed over.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec)) {
            engine::Log::SetEcho(false);
            engine::Log::Clear();
            std::string why;
            EXPECT_TRUE(check(ReadAll(entry.path().string()), why)) << entry.path() << ": " << why;
            ++inputs;
        }
    }
    // Without this count a wrong source path would find no folders at all and the test would pass
    // having read nothing.
    EXPECT_GT(inputs, 0) << "the kept inputs are found";
    engine::Log::Clear();
}
