// The recording reader: any bytes are a recording or refused with the line of
// the first fault and a short message; a recording read writes back to text
// that reads to the same recording.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/recording.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::RecordingParse p = app::ParseRecording(text);
    if (!p.ok) {
        FUZZ_CHECK(p.line >= 0, "a fault has a line");
        FUZZ_CHECK(!p.error.empty() && p.error.size() < 1000, "a refusal quotes only a little of the line");
        return 0;
    }
    const std::string written = app::WriteRecording(p.recording);
    const app::RecordingParse back = app::ParseRecording(written);
    FUZZ_CHECK(back.ok, "what was written reads back");
    FUZZ_CHECK(app::WriteRecording(back.recording) == written, "to the same recording");
    FUZZ_CHECK(back.recording.frames.size() == p.recording.frames.size(), "with every frame");
    return 0;
}
