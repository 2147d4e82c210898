// The preferences file reader (PlayerPrefs.txt): any bytes either load or are
// refused with a short reason; what loads writes back to a file that loads
// to the same table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "fuzz/fuzz_check.h"
#include "progress/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzLogScope logScope;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PrefsFile::Table table;
    std::string error;
    if (!PrefsFile::Deserialize(text, table, error)) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        FUZZ_CHECK(error.size() < 1000, "a refusal quotes only a little of the file");
        return 0;
    }
    // An empty file counts as damage (what a cut-off write leaves), so an
    // empty table has no file form to come back from.
    if (table.empty()) return 0;
    const std::string written = PrefsFile::Serialize(table);
    PrefsFile::Table back;
    std::string again;
    FUZZ_CHECK(PrefsFile::Deserialize(written, back, again), "what was written loads");
    FUZZ_CHECK(PrefsFile::Serialize(back) == written, "and writes back the same");
    return 0;
}
