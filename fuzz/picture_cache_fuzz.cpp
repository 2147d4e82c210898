// The picture cache reader: the input is a cache file. Its header says which
// picture and size it claims to be (kept small here); the reader is asked for
// exactly that picture, so it gets past the name. A file is used only when it
// is whole and its pixels match their checksum; anything else is drawn again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "fuzz/fuzz_check.h"
#include "platform/sdl/picture_cache.h"

namespace {

std::string g_folder;

std::uint32_t Read32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
std::uint64_t Read64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(Read32(p)) | (static_cast<std::uint64_t>(Read32(p + 4)) << 32);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/snack-fuzz-pictures-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    g_folder = folder;
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzLogScope logScope;
    if (size < 40) return 0;
    const std::uint64_t hash = Read64(data + 8);
    const int width = static_cast<int>(Read32(data + 16) % 64) + 1;
    const int height = static_cast<int>(Read32(data + 20) % 64) + 1;
    const std::uint32_t format = Read32(data + 28);
    sdl_backend::PictureCache cache(g_folder);
    const std::string path = cache.PathFor(hash, width, height, format);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    sdl_backend::CachedPicture picture;
    const bool used = cache.Load(hash, width, height, format, picture);
    std::remove(path.c_str());
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (used) {
        FUZZ_CHECK(size == 40 + pixels, "only a file of the right size is used");
        FUZZ_CHECK(std::memcmp(data, "SNKPIC1\n", 8) == 0, "only a picture cache file is used");
        FUZZ_CHECK(picture.width == width && picture.height == height && picture.rgba.size() == pixels,
                   "the picture has the size asked for");
        FUZZ_CHECK(sdl_backend::PictureCache::Hash(picture.rgba.data(), pixels) == Read64(data + 32),
                   "a used file's pixels match their checksum");
        FUZZ_CHECK(std::memcmp(picture.rgba.data(), data + 40, pixels) == 0, "the pixels are the file's");
    } else {
        FUZZ_CHECK(cache.rejected() == 1, "a file there but not used is counted as rejected");
    }
    return 0;
}
