/*
 * Turns a picture's relative path, or a font, code point and pixel height, into a texture record
 * holding a source name and a size; no pixels are decoded here. Both lookups share one map: a
 * known key returns its stored texture, a new one is measured, stored and returned as a raw
 * pointer. The map owns the textures and nothing here erases them, so callers may keep these
 * pointers but must not delete them. The root folder and the glyph measurer must be set before the
 * first lookup that needs them, because stored sizes are not measured again.
 */
#include "engine/assets.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/file_system.h"
#include "engine/log.h"

namespace engine {

namespace {
struct AssetState {
    std::string root;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures;
    Assets::GlyphMeasurer measurer;
};
AssetState& state() {
    static AssetState s;
    return s;
}

// The name must follow whitespace and be followed by an equals sign, so a search for width skips
// stroke-width. The number is rounded to the nearest integer and a unit after it is ignored:
// "12.6px" gives 13. On false, value is left as it was.
bool ReadAttr(std::string_view tag, std::string_view attr, int& value) {
    std::size_t pos = 0;
    while ((pos = tag.find(attr, pos)) != std::string_view::npos) {
        bool boundary = pos == 0 || tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' || tag[pos - 1] == '\r';
        std::size_t p = pos + attr.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (boundary && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && tag[p] == ' ') ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) ++p;
            char* end = nullptr;
            // strtod needs a terminated string, which a string_view does not promise, so a short
            // piece is copied.
            std::string num(tag.substr(p, 16));
            double v = std::strtod(num.c_str(), &end);
            if (end != num.c_str() && v > 0 && v < 100000) {
                value = static_cast<int>(v + 0.5);
                return true;
            }
            return false;
        }
        pos = p;
    }
    return false;
}
}  // namespace

void Assets::SetRoot(std::string dir) { state().root = std::move(dir); }

const std::string& Assets::Root() {
    AssetState& s = state();
    // Resolved on first use and then kept: the environment variable wins over the built-in folder.
    // Setting an empty root makes the next call resolve it again.
    if (s.root.empty()) {
        if (const char* env = std::getenv("SNACK_ASSETS")) s.root = env;
#ifdef SNACK_ASSET_DIR
        else s.root = SNACK_ASSET_DIR;
#else
        else s.root = "assets";
#endif
    }
    return s.root;
}

std::string Assets::Path(std::string_view relative) { return Root() + "/" + std::string(relative); }

bool Assets::ParseSvgSize(std::string_view text, int& width, int& height) {
    std::size_t start = text.find("<svg");
    if (start == std::string_view::npos) return false;
    std::size_t end = text.find('>', start);
    if (end == std::string_view::npos) return false;
    std::string_view tag = text.substr(start, end - start);
    return ReadAttr(tag, "width", width) && ReadAttr(tag, "height", height);
}

const Texture* Assets::SvgTexture(std::string_view relative) {
    AssetState& s = state();
    if (auto it = s.textures.find(relative); it != s.textures.end()) return it->second.get();
    auto tex = std::make_unique<Texture>();
    tex->source = std::string(relative);
    constexpr std::size_t kMaxSvgBytes = 4u * 1024u * 1024u;
    const ReadResult read = Files().ReadWhole(Path(relative), kMaxSvgBytes);
    if (!read.ok() || !ParseSvgSize(read.data, tex->width, tex->height)) {
        Log::Warning("Missing or unreadable picture \"" + std::string(relative) + "\"; using a placeholder");
        // Both sizes are set again because parsing may have stored a width before it failed on the
        // height. The placeholder is stored like a real texture, so the file is not tried again.
        tex->width = 64;
        tex->height = 64;
    }
    const Texture* raw = tex.get();
    s.textures.emplace(std::string(relative), std::move(tex));
    return raw;
}

const Texture* Assets::GlyphTexture(std::string_view font, char32_t codepoint, int pixelHeight) {
    AssetState& s = state();
    // The prefix keeps glyph keys apart from picture paths, which share the map.
    std::string key = "glyph:" + std::string(font) + ":" + std::to_string(static_cast<unsigned>(codepoint)) + ":" +
                      std::to_string(pixelHeight);
    if (auto it = s.textures.find(key); it != s.textures.end()) return it->second.get();
    auto tex = std::make_unique<Texture>();
    tex->source = key;
    int w = 0, h = 0;
    if (s.measurer && s.measurer(font, codepoint, pixelHeight, w, h)) {
        tex->width = w;
        tex->height = h;
    } else {
        // Without a measurement, a glyph 32 pixels high gets 32 x 0.6 = 19.2, rounded to 19 wide.
        tex->width = static_cast<int>(static_cast<float>(pixelHeight) * 0.6f + 0.5f);
        tex->height = pixelHeight;
    }
    const Texture* raw = tex.get();
    s.textures.emplace(std::move(key), std::move(tex));
    return raw;
}

void Assets::SetGlyphMeasurer(GlyphMeasurer m) { state().measurer = std::move(m); }

}  // namespace engine
