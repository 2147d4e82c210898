/*
 * Converts the window's size, place and fullscreen flag to and from a short text file. Loading
 * reads the file and passes it to the parser, which fills the caller's state only if the whole
 * text is valid. Whether the size suits the present screens is a separate check that the caller
 * makes after loading.
 */
#include "engine/window_state.h"

#include <charconv>
#include <sstream>

#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

namespace {

// The whole word must be a number that fits an int. "12px" is refused, yet 12 has by then been
// written to `out`, so callers must not use it after a false.
bool ReadInt(std::string_view word, int& out) {
    if (word.empty()) return false;
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end;
}

// The words are views into `line` and are valid only as long as its text. Only spaces separate
// them, and runs of spaces give no empty words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

}  // namespace

std::string FormatWindowState(const WindowState& s) {
    std::ostringstream o;
    o << "snackstand-window 1\n";
    o << "size " << s.width << ' ' << s.height << '\n';
    if (s.positioned) o << "position " << s.x << ' ' << s.y << '\n';
    o << "fullscreen " << (s.fullscreen ? "yes" : "no") << '\n';
    return o.str();
}

bool ParseWindowState(std::string_view text, WindowState& out, std::string& why) {
    // Filled in place of `out`, so a text that fails halfway leaves the caller's values alone.
    WindowState s;
    bool header = false, size = false, full = false;
    int lineNo = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a line end is still read; the text then becomes empty and the loop
        // stops.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> w = Words(line);
        // Blank lines are allowed, even before the header, but still count towards the line number
        // in messages.
        if (w.empty()) continue;
        const std::string at = "line " + std::to_string(lineNo) + ": ";
        if (!header) {
            if (w.size() != 2 || w[0] != "snackstand-window" || w[1] != "1") {
                why = at + "not a window file (expected \"snackstand-window 1\")";
                return false;
            }
            header = true;
        } else if (w[0] == "size" && w.size() == 3 && !size) {
            if (!ReadInt(w[1], s.width) || !ReadInt(w[2], s.height) || s.width < kMinWindowSide ||
                s.height < kMinWindowSide || s.width > kMaxWindowSide || s.height > kMaxWindowSide) {
                why = at + "the size must be two whole numbers from " + std::to_string(kMinWindowSide) + " to " +
                      std::to_string(kMaxWindowSide);
                return false;
            }
            size = true;
        } else if (w[0] == "position" && w.size() == 3 && !s.positioned) {
            // Negative places are valid, since a screen can lie left of or above the desktop's
            // origin.
            if (!ReadInt(w[1], s.x) || !ReadInt(w[2], s.y) || s.x < -kMaxWindowSide || s.x > kMaxWindowSide ||
                s.y < -kMaxWindowSide || s.y > kMaxWindowSide) {
                why = at + "the position must be two whole numbers";
                return false;
            }
            s.positioned = true;
        } else if (w[0] == "fullscreen" && w.size() == 2 && !full && (w[1] == "yes" || w[1] == "no")) {
            s.fullscreen = w[1] == "yes";
            full = true;
        } else {
            why = at + "unexpected \"" + std::string(line) + "\"";
            return false;
        }
    }
    // Only the header and size are required; without the other lines the window has no known place
    // and isn't fullscreen.
    if (!header || !size) {
        why = header ? "no size line" : "empty";
        return false;
    }
    out = s;
    return true;
}

bool WindowStateFits(const WindowState& s, const std::vector<Rect>& screens) {
    if (screens.empty()) return true;
    for (const Rect& r : screens)
        if (static_cast<float>(s.width) <= r.width && static_cast<float>(s.height) <= r.height) return true;
    return false;
}

bool LoadWindowState(WindowState& out) {
    const std::string path = Storage::PathInDataDir(kWindowStateFile);
    const ReadResult read = Storage::ReadFile(path, 4096);
    // No file is the normal case on a first run, so it gets no warning.
    if (read.status == ReadStatus::Missing) return false;
    if (!read.ok()) {
        Log::Warning("Window: can't read " + path + "; the window opens at its default size");
        return false;
    }
    std::string why;
    if (!ParseWindowState(read.data, out, why)) {
        Log::Warning("Window: " + path + " is damaged (" + why + "); the window opens at its default size");
        return false;
    }
    return true;
}

bool SaveWindowState(const WindowState& s) {
    return Storage::ReplaceFile(Storage::PathInDataDir(kWindowStateFile), FormatWindowState(s));
}

}  // namespace engine
