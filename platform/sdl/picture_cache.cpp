/*
 * Writes and reads two kinds of cache file, rasterised pictures and glyph widths, both keyed by a
 * content hash that is part of the file name and repeated in the header. Loading checks size,
 * magic, key and checksum before it hands anything out; a failed check counts as a rejection and
 * the caller has to make the data anew. Storing builds the whole file in memory and passes it to
 * ReplaceFile in one go. The store and load methods must agree on every offset, since the fields
 * are read by position.
 */
#include "platform/sdl/picture_cache.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/log.h"
#include "engine/storage.h"

namespace sdl_backend {

namespace {

constexpr char kMagic[8] = {'S', 'N', 'K', 'P', 'I', 'C', '1', '\n'};
// 40 bytes: magic at 0, content hash at 8, width at 16, height at 20, flags at 24, format at 28,
// checksum at 32. Load reads by these offsets, so a change here must be made there and in Store.
constexpr std::size_t kHeader = 8 + 8 + 4 + 4 + 4 + 4 + 8;
constexpr int kMaxSide = 8192;
constexpr char kGlyphMagic[8] = {'S', 'N', 'K', 'G', 'L', 'Y', '1', '\n'};
// 24 bytes: magic at 0, font hash at 8, pixel height at 16, glyph count at 20. The checksum comes
// after the entries, not in the header.
constexpr std::size_t kGlyphHeader = 8 + 8 + 4 + 4;
constexpr std::uint32_t kMaxGlyphs = 1u << 16;

void Put32(std::string& out, std::uint32_t v) {
    // Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
std::uint64_t Get(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    // The step through unsigned char matters: where char is signed, a byte such as 0xff would
    // widen to all ones and spoil the higher bytes. There is no bounds check, so callers compare
    // the size first.
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::string PictureCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    return {};  // the page's storage is for progress; pictures are drawn anew
#else
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path is taken; an unset, empty or relative value falls through to HOME, and
    // without that the empty result turns the cache off.
    if (xdg && *xdg == '/') return std::string(xdg) + "/snackstand";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/snackstand";
    return {};
#endif
}

std::uint64_t PictureCache::Hash(const std::uint8_t* bytes, std::size_t n) {
    // FNV-1a over 8-byte words (then the tail byte by byte): quick on big pictures.
    std::uint64_t h = 0xcbf29ce484222325ull;
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::size_t i = 0;
    // 20 bytes are taken as two words and then 4 single bytes. memcpy is used because the data
    // need not be aligned for a 64-bit read.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * kPrime;
        // Multiplying carries changes only towards the higher bits; this brings them back down so
        // that they reach the low ones too.
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ bytes[i]) * kPrime;
    return h ^ n;
}

std::uint64_t PictureCache::Hash(std::string_view bytes) {
    return Hash(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string PictureCache::PathFor(std::uint64_t contentHash, int width, int height, std::uint32_t format) const {
    char name[80];
    std::snprintf(name, sizeof name, "%016llx-%dx%d-%08x.pic", static_cast<unsigned long long>(contentHash), width, height,
                  static_cast<unsigned>(format));
    return folder_ + "/" + name;
}

bool PictureCache::Load(std::uint64_t contentHash, int width, int height, std::uint32_t format, CachedPicture& out) const {
    // The side limit also bounds the size computed next: 8192 * 8192 * 4 is 256 MiB.
    if (!enabled() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    const std::string path = PathFor(contentHash, width, height, format);
    engine::ReadResult r = engine::Storage::ReadFile(path, kHeader + pixels);
    // A file that isn't there is an ordinary miss, neither logged nor counted as rejected.
    if (r.status == engine::ReadStatus::Missing) return false;
    auto reject = [&](const char* why) {
        ++rejected_;
        engine::Log::Info("Picture cache file " + path + " " + why + "; the picture is drawn again");
        return false;
    };
    if (!r.ok()) return reject("can't be read");
    const std::string& d = r.data;
    // Must come before the Get calls below, which rely on the whole header being present.
    if (d.size() != kHeader + pixels) return reject("has the wrong size");
    if (std::memcmp(d.data(), kMagic, sizeof kMagic) != 0) return reject("is not a picture cache file");
    if (Get(d, 8, 8) != contentHash || Get(d, 16, 4) != static_cast<std::uint32_t>(width) ||
        Get(d, 20, 4) != static_cast<std::uint32_t>(height) || Get(d, 28, 4) != format)
        return reject("belongs to another picture");
    const auto* px = reinterpret_cast<const std::uint8_t*>(d.data() + kHeader);
    if (Get(d, 32, 8) != Hash(px, pixels)) return reject("is damaged");
    // `out` is touched only from here on, so a failed load leaves the caller's picture as it was.
    out.width = width;
    out.height = height;
    out.format = format;
    out.opaque = (Get(d, 24, 4) & 1u) != 0;
    out.rgba.assign(px, px + pixels);
    ++hits_;
    return true;
}

bool PictureCache::Store(std::uint64_t contentHash, const CachedPicture& p) {
    if (!enabled() || p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide) return false;
    const std::size_t pixels = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
    // The append below copies `pixels` bytes from this buffer, so a shorter one would be read past
    // its end.
    if (p.rgba.size() != pixels) return false;
    std::string data;
    data.reserve(kHeader + pixels);
    data.append(kMagic, sizeof kMagic);
    Put64(data, contentHash);
    Put32(data, static_cast<std::uint32_t>(p.width));
    Put32(data, static_cast<std::uint32_t>(p.height));
    Put32(data, p.opaque ? 1u : 0u);
    Put32(data, p.format);
    Put64(data, Hash(p.rgba.data(), pixels));
    data.append(reinterpret_cast<const char*>(p.rgba.data()), pixels);
    std::string why;
    if (engine::Storage::ReplaceFile(PathFor(contentHash, p.width, p.height, p.format), data, &why)) return true;
    // The flag is shared with StoreGlyphWidths: after one failure of either kind, both stay quiet.
    if (!warned_) {
        warned_ = true;
        engine::Log::Warning("Pictures are not kept for the next start: " + why);
    }
    return false;
}

std::string PictureCache::GlyphPathFor(std::uint64_t fontHash, int pixelHeight) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%d.glyphs", static_cast<unsigned long long>(fontHash), pixelHeight);
    return folder_ + "/" + name;
}

bool PictureCache::LoadGlyphWidths(std::uint64_t fontHash, int pixelHeight, std::vector<GlyphWidth>& out) const {
    // Unlike Load, this empties `out` even when nothing is found, so old widths never pass for new
    // ones.
    out.clear();
    if (!enabled() || pixelHeight <= 0 || pixelHeight > kMaxSide) return false;
    const std::string path = GlyphPathFor(fontHash, pixelHeight);
    engine::ReadResult r = engine::Storage::ReadFile(path, kGlyphHeader + kMaxGlyphs * 8 + 8);
    if (r.status == engine::ReadStatus::Missing) return false;
    auto reject = [&](const char* why) {
        ++rejected_;
        engine::Log::Info("Glyph cache file " + path + " " + why + "; the glyphs are measured again");
        return false;
    };
    if (!r.ok()) return reject("can't be read");
    const std::string& d = r.data;
    if (d.size() < kGlyphHeader + 8 || std::memcmp(d.data(), kGlyphMagic, sizeof kGlyphMagic) != 0)
        return reject("is not a glyph cache file");
    if (Get(d, 8, 8) != fontHash || Get(d, 16, 4) != static_cast<std::uint32_t>(pixelHeight))
        return reject("belongs to another font or size");
    const auto count = static_cast<std::size_t>(Get(d, 20, 4));
    // The count comes from the file, so it is checked against the real size before any entry is
    // read: 3 glyphs need 24 + 24 + 8 = 56 bytes. A count of 0 gives 32 bytes and loads as an
    // empty list.
    if (count > kMaxGlyphs || d.size() != kGlyphHeader + count * 8 + 8) return reject("has the wrong size");
    const auto* entries = reinterpret_cast<const std::uint8_t*>(d.data() + kGlyphHeader);
    if (Get(d, kGlyphHeader + count * 8, 8) != Hash(entries, count * 8)) return reject("is damaged");
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        GlyphWidth g;
        g.codepoint = static_cast<std::uint32_t>(Get(d, kGlyphHeader + i * 8, 4));
        g.width = static_cast<std::int32_t>(static_cast<std::uint32_t>(Get(d, kGlyphHeader + i * 8 + 4, 4)));
        // One bad entry drops the whole list, including those already added, so the caller gets
        // all the widths or none.
        if (g.codepoint > 0x10ffff || g.width <= 0 || g.width > kMaxSide) {
            out.clear();
            return reject("holds a glyph out of range");
        }
        out.push_back(g);
    }
    ++hits_;
    return true;
}

bool PictureCache::StoreGlyphWidths(std::uint64_t fontHash, int pixelHeight, const std::vector<GlyphWidth>& widths) {
    if (!enabled() || pixelHeight <= 0 || pixelHeight > kMaxSide || widths.size() > kMaxGlyphs) return false;
    std::string data;
    data.reserve(kGlyphHeader + widths.size() * 8 + 8);
    data.append(kGlyphMagic, sizeof kGlyphMagic);
    Put64(data, fontHash);
    Put32(data, static_cast<std::uint32_t>(pixelHeight));
    Put32(data, static_cast<std::uint32_t>(widths.size()));
    for (const GlyphWidth& g : widths) {
        Put32(data, g.codepoint);
        Put32(data, static_cast<std::uint32_t>(g.width));
    }
    // Hashes the bytes as written, not the structs, because the loader computes its checksum over
    // the same file bytes.
    Put64(data, Hash(reinterpret_cast<const std::uint8_t*>(data.data() + kGlyphHeader), widths.size() * 8));
    std::string why;
    if (engine::Storage::ReplaceFile(GlyphPathFor(fontHash, pixelHeight), data, &why)) return true;
    if (!warned_) {
        warned_ = true;
        engine::Log::Warning("Glyph sizes are not kept for the next start: " + why);
    }
    return false;
}

}  // namespace sdl_backend
