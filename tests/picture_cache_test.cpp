// The picture cache on disk: what it keeps comes back exactly, and a file that
// is damaged, cut short, foreign or another picture's is never used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/log.h"
#include "platform/sdl/picture_cache.h"

using sdl_backend::CachedPicture;
using sdl_backend::PictureCache;

namespace {

// Stored with each picture and asked for again at each load. The tests need only that it stays the
// same, and that kFormat + 1 counts as a different layout.
constexpr std::uint32_t kFormat = 0x16362004u;

// Gives each test an empty folder and an empty log, so files and warnings found later come from
// that test alone.
struct CacheFolder : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        // The process id keeps test processes running at the same time apart. The folder is still
        // removed first, in case an earlier process with the same id left one behind.
        dir = std::filesystem::temp_directory_path() / ("snack-pictures-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Makes pixels that differ from one another, so shifted or swapped data can't pass as equal:
    // pixel 1 is 1, 7, 200 and pixel 14, the last of a 5 by 3 picture, is 14, 98, 200, each
    // followed by alpha. Larger pictures wrap at 256. Only alpha 255 counts as opaque.
    static CachedPicture Picture(int w, int h, std::uint8_t alpha) {
        CachedPicture p;
        p.width = w;
        p.height = h;
        p.opaque = alpha == 255;
        p.format = kFormat;
        for (int i = 0; i < w * h; ++i)
            p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7), 200, alpha});
        return p;
    }
    // Binary mode keeps every byte as it is on disk. A file that can't be opened reads as an empty
    // string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are written out
    // before the next Load opens the file.
    static void Write(const std::string& path, const std::string& data) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
    }
};

}  // namespace

TEST_F(CacheFolder, AStoredPictureComesBackExactlyAndOnlyForItsContentAndSize) {
    PictureCache cache(dir.string());
    const std::uint64_t hash = PictureCache::Hash("<svg/>");
    // Both rounds use the same hash, size and format, so the second Store must replace the first
    // picture. Alpha 128 also checks that the opaque flag comes back as false.
    for (std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{128}}) {
        const CachedPicture p = Picture(5, 3, alpha);
        ASSERT_TRUE(cache.Store(hash, p));
        CachedPicture back;
        ASSERT_TRUE(cache.Load(hash, 5, 3, kFormat, back));
        EXPECT_EQ(back.rgba, p.rgba);
        EXPECT_EQ(back.opaque, alpha == 255);
    }
    CachedPicture other;
    // 3 by 5 has the same 15 pixels as 5 by 3, so a check on the amount of data alone would
    // wrongly accept it.
    EXPECT_FALSE(cache.Load(hash, 3, 5, kFormat, other)) << "another size";
    EXPECT_FALSE(cache.Load(PictureCache::Hash("<svg></svg>"), 5, 3, kFormat, other)) << "another drawing";
    EXPECT_FALSE(cache.Load(hash, 5, 3, kFormat + 1, other)) << "pixels laid out otherwise";
    // A miss is kept apart from a refusal: the counter rises for a file that is there but bad, not
    // for one that isn't there.
    EXPECT_EQ(cache.rejected(), 0u) << "a picture not kept is no fault";
}

TEST_F(CacheFolder, ADamagedOrForeignFileIsRefusedAndTheNextStoreReplacesIt) {
    const std::uint64_t hash = PictureCache::Hash("<svg width='5'/>");
    const CachedPicture p = Picture(5, 3, 255);
    struct Case {
        const char* what;
        // Takes the good file's bytes and returns what is to be written in their place.
        std::function<std::string(const std::string&)> damage;
    };
    // Apart from the cut and empty files, each case keeps the length and changes one byte, so a
    // size check alone can't catch it. Flipping bits with ^= changes the byte whatever it held,
    // and 4 differs from both sides of the 5 by 3 picture.
    const Case cases[] = {
        {"cut short", [](const std::string& d) { return d.substr(0, d.size() - 1); }},
        {"one pixel changed", [](std::string d) { d[d.size() - 2] ^= 1; return d; }},
        {"not ours", [](std::string d) { d[0] = 'X'; return d; }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"another picture's header", [](std::string d) { d[8] ^= 0x55; return d; }},
        {"another size in the header", [](std::string d) { d[16] = 4; return d; }},
        {"another pixel format in the header", [](std::string d) { d[28] ^= 1; return d; }},
    };
    for (const Case& c : cases) {
        // A new cache for each case starts its refusal count at 0, so exactly 1 is expected every
        // time.
        PictureCache cache(dir.string());
        ASSERT_TRUE(cache.Store(hash, p));
        const std::string path = cache.PathFor(hash, 5, 3, kFormat);
        Write(path, c.damage(Read(path)));
        CachedPicture back;
        EXPECT_FALSE(cache.Load(hash, 5, 3, kFormat, back)) << c.what;
        EXPECT_EQ(cache.rejected(), 1u) << c.what;
        // The damaged file is still in the way at this point; storing again must overwrite it and
        // make the picture loadable.
        ASSERT_TRUE(cache.Store(hash, p));
        EXPECT_TRUE(cache.Load(hash, 5, 3, kFormat, back)) << c.what;
        EXPECT_EQ(back.rgba, p.rgba) << c.what;
    }
}

TEST_F(CacheFolder, AFolderThatCantBeWrittenOnlyCostsTheCache) {
    std::filesystem::create_directories(dir);
    // A plain file in the middle of the path stops the folder from being made even for a user whom
    // permissions would not stop.
    Write((dir / "file").string(), "a file where the folder should be");
    PictureCache cache((dir / "file" / "pictures").string());
    EXPECT_FALSE(cache.Store(1, Picture(2, 2, 255)));
    // The second failure is there to show that the warning isn't repeated.
    EXPECT_FALSE(cache.Store(1, Picture(2, 2, 255)));
    std::size_t warnings = 0;
    // Each entry adds 1 when it is both a warning and about this failure, so other log lines don't
    // disturb the count.
    for (const auto& e : engine::Log::Entries())
        warnings += e.level == engine::LogLevel::Warning && e.text.find("Pictures are not kept") != std::string::npos;
    EXPECT_EQ(warnings, 1u) << "said once";
    CachedPicture back;
    EXPECT_FALSE(cache.Load(1, 2, 2, kFormat, back));
    EXPECT_FALSE(PictureCache("").enabled());
}

TEST(PictureCacheFolder, FollowsTheUsersCacheFolder) {
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
    const std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(PictureCache::DefaultFolder(), "/somewhere/cache/snackstand");
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    // Keeps HOME if it is set and supplies one if not, since building a std::string from a null
    // getenv result below would be undefined.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/x", 1);
    EXPECT_EQ(PictureCache::DefaultFolder(), std::string(std::getenv("HOME")) + "/.cache/snackstand");
    // The old pointer is used only to tell whether the variable was set at all; the value put back
    // comes from the copy.
    if (oldXdg) setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
}

// Glyph sizes kept beside the pictures come back exactly for their font and
// pixel height only; a damaged or foreign file is refused, and a folder that
// can't be written is said once (for pictures and glyphs together).
TEST_F(CacheFolder, GlyphSizesComeBackForTheirFontAndHeightAndADamagedFileIsRefused) {
    using Glyph = PictureCache::GlyphWidth;
    // The star's code point doesn't fit in one byte, so a cache that cut code points short would
    // fail the comparison below.
    const std::vector<Glyph> widths = {{'A', 19}, {' ', 7}, {0x2605, 24}};
    const std::uint64_t font = PictureCache::Hash("a font file");
    {
        PictureCache cache(dir.string());
        ASSERT_TRUE(cache.StoreGlyphWidths(font, 30, widths));
        std::vector<Glyph> back;
        ASSERT_TRUE(cache.LoadGlyphWidths(font, 30, back));
        ASSERT_EQ(back.size(), widths.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].codepoint, widths[i].codepoint);
            EXPECT_EQ(back[i].width, widths[i].width);
        }
        EXPECT_FALSE(cache.LoadGlyphWidths(font, 31, back)) << "another height";
        EXPECT_FALSE(cache.LoadGlyphWidths(font + 1, 30, back)) << "another font";
        // `back` still held three glyphs from the good load, so this shows that a failed load
        // empties the caller's list instead of leaving old widths in it.
        EXPECT_TRUE(back.empty());
        EXPECT_EQ(cache.rejected(), 0u);
    }
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    };
    // Nine glyphs are claimed where three were stored, so the count in the file can't be taken at
    // its word. The changed width leaves the length and header intact, so it has to be noticed
    // from the contents.
    const Case cases[] = {
        {"cut short", [](const std::string& d) { return d.substr(0, d.size() - 3); }},
        {"one width changed", [](std::string d) { d[28] ^= 2; return d; }},
        {"not ours", [](std::string d) { d[3] = 'X'; return d; }},
        {"more glyphs said than there are", [](std::string d) { d[20] = 9; return d; }},
        {"another height in the header", [](std::string d) { d[16] ^= 1; return d; }},
    };
    for (const Case& c : cases) {
        PictureCache cache(dir.string());
        // Also replaces the file damaged by the previous case, so each case starts from a good
        // one.
        ASSERT_TRUE(cache.StoreGlyphWidths(font, 30, widths));
        const std::string path = cache.GlyphPathFor(font, 30);
        Write(path, c.damage(Read(path)));
        std::vector<Glyph> back;
        EXPECT_FALSE(cache.LoadGlyphWidths(font, 30, back)) << c.what;
        EXPECT_TRUE(back.empty()) << c.what;
        EXPECT_EQ(cache.rejected(), 1u) << c.what;
    }
    std::filesystem::create_directories(dir);
    Write((dir / "file").string(), "a file where the folder should be");
    PictureCache blocked((dir / "file" / "pictures").string());
    // One failure of each kind on the same cache. Together they must give a single warning, not
    // one for glyphs and another for pictures.
    EXPECT_FALSE(blocked.StoreGlyphWidths(font, 30, widths));
    EXPECT_FALSE(blocked.Store(1, Picture(2, 2, 255)));
    std::size_t warnings = 0;
    for (const auto& e : engine::Log::Entries())
        warnings += e.level == engine::LogLevel::Warning && e.text.find("not kept for the next start") != std::string::npos;
    EXPECT_EQ(warnings, 1u) << "said once";
}
