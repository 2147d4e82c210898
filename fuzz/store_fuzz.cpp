// The backup store reader (EngineStore.txt): any bytes load, line by line,
// skipping what it can't read; what loads writes back to the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/storage.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzLogScope logScope;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = engine::KeyValueStore::Deserialize(text, "fuzz");
    const std::string written = engine::KeyValueStore::Serialize(entries);
    const auto back = engine::KeyValueStore::Deserialize(written, "fuzz again");
    FUZZ_CHECK(engine::KeyValueStore::Serialize(back) == written, "what was written loads to the same entries");
    return 0;
}
