// The command line: the input is split into arguments at line breaks and NUL
// bytes; any arguments parse or are refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n' || c == '\0') args.emplace_back();
        else args.back() += c;
    }
    if (args.size() > 64) args.resize(64);
    const app::ParseResult r = app::ParseOptions(args);
    if (!r.ok) {
        FUZZ_CHECK(!r.error.empty(), "a refusal says why");
        FUZZ_CHECK(r.error.size() < 1000, "and quotes only a little of the argument");
        return 0;
    }
    const app::Options& o = r.options;
    FUZZ_CHECK(o.level >= 0 && o.level <= 51, "a level is 1 to 51 (or not given)");
    FUZZ_CHECK(o.frames >= 0, "no negative frame count");
    return 0;
}
