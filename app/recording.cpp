/*
 * Turns a run's input and frame times into lines of text and back. ParseRecording cuts the text
 * into lines and fields, checks a line against what was read before it and fills a Recording in
 * file order; LoadRecording wraps it with the file read and puts the path in front of the error.
 * WriteRecording walks frames and events side by side and writes the form the parser reads.
 * Recorder gathers a Recording during play and passes it to WriteRecording on Save; Start must
 * come first, as it replaces whatever was gathered, the seed included.
 */
#include "app/recording.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/storage.h"

namespace app {

namespace {

constexpr std::string_view kHeader = "snackstand-recording";
// Passed to ReadFile as the size limit, 268435456 bytes. ParseRecording itself sets no limit on
// its text.
constexpr std::size_t kMaxRecordingBytes = 256u * 1024u * 1024u;

// The fields are views into the caller's text, so they must not outlive it. Runs of blanks count
// as one gap: "down  1 640 360" gives four fields, and a blank line gives none.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks bring i to the end with start equal to it; without this test they would
        // add an empty field and upset the field counts.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A field of a refused line as a message quotes it: whole when short, else
// its first kMaxQuotedBytes (cut at a character boundary) and its length, so
// no message ever holds a huge line.
constexpr std::size_t kMaxQuotedBytes = 80;

std::string_view Clipped(std::string_view field) {
    if (field.size() <= kMaxQuotedBytes) return field;
    // field[cut] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut moves back, so a character is dropped whole: a three-byte one starting at byte 79 makes
    // the cut go from 80 to 79. The size test above guarantees that field[80] exists.
    std::size_t cut = kMaxQuotedBytes;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
    return field.substr(0, cut);
}

std::string Quote(std::string_view field) {
    std::string out = "\"" + std::string(Clipped(field));
    // The 1 taken off is the opening quote, so this asks whether Clipped shortened the field. For
    // 100 plain letters out holds 81 bytes, 80 is less than 100, and the length is added.
    if (out.size() - 1 < field.size()) out += "...\" (" + std::to_string(field.size()) + " bytes)";
    else out += "\"";
    return out;
}

// The same without quotes, for a number that was read but is out of place.
std::string Plain(std::string_view field) {
    // A number that reads well can still be long, since leading zeros are accepted, so it needs
    // the same limit.
    if (field.size() <= kMaxQuotedBytes) return std::string(field);
    return std::string(Clipped(field)) + "... (" + std::to_string(field.size()) + " bytes)";
}

// True when the whole field is one number that fits T. "12x" stops early and is refused, though
// out then already holds 12, so callers must not use out after a false. For an unsigned T "-1" is
// refused too.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    if (text.front() == '+') return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

template <class T>
bool ReadFinite(std::string_view text, T& out) {
    // from_chars accepts "inf" and "nan" for floating types. A nan would also slip through the
    // callers' range tests, because both "less than" and "greater than" are false for it.
    return ReadNumber(text, out) && std::isfinite(out);
}

// 64 bytes are ample for the two formats used here: "%.17g" needs at most 24 characters, sign and
// exponent included.
std::string Fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

const char* PointerWord(engine::PointerEvent::Kind k) {
    switch (k) {
    case engine::PointerEvent::Kind::Down: return "down";
    case engine::PointerEvent::Kind::Up: return "up";
    case engine::PointerEvent::Kind::Move: break;
    }
    return "move";
}

}  // namespace

// The first fault returns at once with ok still false and the frames and events read up to there
// left in the result. The three have flags catch repeated lines, and rec.frames being empty marks
// the part before the first frame, where level, seed and screen belong.
RecordingParse ParseRecording(std::string_view text) {
    RecordingParse result;
    Recording& rec = result.recording;
    int lineNo = 0;
    bool haveHeader = false, haveLevel = false, haveScreen = false, haveSeed = false;
    // Faults found after the loop carry the number of the last line read, which is 0 for an empty
    // text.
    auto fail = [&](const std::string& why) {
        result.ok = false;
        result.line = lineNo;
        result.error = "line " + std::to_string(lineNo) + ": " + why;
        return result;
    };
    // A UTF-8 byte order mark would otherwise stick to the first word and make the header test
    // fail.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over the newline. A last line without one sets pos to size + 1, which ends the
        // loop as well; a text ending in a newline yields no extra empty line.
        pos = end + 1;
        ++lineNo;
        // Fields does not treat a carriage return as a blank, so with CRLF line ends the last
        // field would read "1\r" and be refused as a number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> f = Fields(line);
        // Skipped lines have been counted already, so error messages match the line numbers of an
        // editor. A '#' counts at the start of a line alone: "frame 1 0 0 # x" has six fields and
        // is refused.
        if (f.empty() || f[0].starts_with("#")) continue;
        std::string_view word = f[0];
        // n includes the word itself, while the message counts the values after it: "down 1 640"
        // has three fields and is reported as 2 values given. An empty string means the count is
        // right; checking it first is what makes f[1] and later fields valid to read.
        auto expect = [&](std::size_t n, const char* shape) -> std::string {
            if (f.size() == n) return {};
            return Quote(word) + " takes " + shape + " (" + std::to_string(f.size() - 1) +
                   (f.size() == 2 ? " value" : " values") + " given)";
        };

        if (!haveHeader) {
            if (word != kHeader) return fail("not a Snack Stand recording: the first line must be \"snackstand-recording 1\"");
            if (f.size() != 2) return fail("the header is \"snackstand-recording 1\"");
            int version = 0;
            if (!ReadNumber(f[1], version)) return fail("unreadable recording version " + Quote(f[1]));
            // A "2" is reported here as an unknown version, a word such as "one" just above as
            // unreadable.
            if (version != Recording::kVersion)
                return fail("recording version " + std::to_string(version) + " is not known (this game reads version 1)");
            haveHeader = true;
            continue;
        }

        if (word == "level") {
            if (auto e = expect(2, "a level number"); !e.empty()) return fail(e);
            if (haveLevel) return fail("the level is given twice");
            if (!rec.frames.empty()) return fail("the level must come before the first frame");
            int level = 0;
            // 0 must stay refused, because Recording uses it for a level that was not recorded.
            // The bounds equal kFirstLevel and kLastLevel in app/options.h but are written out
            // here and in the message.
            if (!ReadNumber(f[1], level) || level < 1 || level > 51)
                return fail("level " + Quote(f[1]) + " is not a level from 1 to 51");
            rec.level = level;
            haveLevel = true;
        } else if (word == "seed") {
            if (auto e = expect(2, "a seed"); !e.empty()) return fail(e);
            if (haveSeed) return fail("the seed is given twice");
            if (!rec.frames.empty()) return fail("the seed must come before the first frame");
            std::uint32_t seed = 0;
            // The unsigned 32-bit type does the range check: 4294967296 overflows and -1 has a
            // sign, so both fail to read.
            if (!ReadNumber(f[1], seed)) return fail("seed " + Quote(f[1]) + " is not a whole number from 0 to 4294967295");
            rec.seed = seed;
            haveSeed = true;
        } else if (word == "screen") {
            if (auto e = expect(3, "a width and a height"); !e.empty()) return fail(e);
            if (haveScreen) return fail("the screen size is given twice");
            if (!rec.frames.empty()) return fail("the screen size must come before the first frame");
            int w = 0, h = 0;
            if (!ReadNumber(f[1], w) || !ReadNumber(f[2], h) || w < 1 || h < 1 || w > Recording::kMaxScreenSide ||
                h > Recording::kMaxScreenSide)
                return fail("screen size " + Quote(f[1]) + " " + Quote(f[2]) + " is not 1 to 16384 pixels a side");
            rec.width = w;
            rec.height = h;
            haveScreen = true;
        } else if (word == "frame") {
            if (auto e = expect(4, "a frame number, a frame time and a real time"); !e.empty()) return fail(e);
            if (!haveScreen) return fail("the screen size (\"screen W H\") must come before the first frame");
            std::uint64_t n = 0;
            if (!ReadNumber(f[1], n)) return fail("unreadable frame number " + Quote(f[1]));
            // Frames count from 1 without gaps, so with two frames stored "frame 3" is the one
            // number accepted here. This keeps frames[i] as frame i + 1.
            if (n != rec.frames.size() + 1)
                return fail("frame " + Plain(f[1]) + " out of order: expected frame " + std::to_string(rec.frames.size() + 1));
            RecordedFrame fr;
            if (!ReadFinite(f[2], fr.dt) || fr.dt < 0 || fr.dt > Recording::kMaxFrameTime)
                return fail("frame time " + Quote(f[2]) + " is not a number of seconds from 0 to 1");
            if (!ReadFinite(f[3], fr.realtime) || fr.realtime < 0)
                return fail("real time " + Quote(f[3]) + " is not a number of seconds");
            // Equal real times are accepted; a smaller one is not, so the times in rec.frames do
            // not decrease.
            if (!rec.frames.empty() && fr.realtime < rec.frames.back().realtime)
                return fail("real time " + Plain(f[3]) + " runs backwards");
            // Stored after all the checks. From here frames.size() is the number of the current
            // frame, which the event lines below are compared with.
            rec.frames.push_back(fr);
        } else if (word == "down" || word == "up" || word == "move" || word == "resize" || word == "pause" ||
                   word == "minimise" || word == "key" || word == "quit") {
            using Kind = engine::InputEvent::Kind;
            RecordedEvent ev;
            const bool isSwitch = word == "pause" || word == "minimise";
            // Four fields fit the pointer words, resize and key; the branches below lower the
            // count for the switches and for quit.
            std::size_t fields = 4;
            const char* shape = "a frame number and x y";
            if (isSwitch) {
                fields = 3;
                shape = "a frame number and on or off";
            } else if (word == "resize") {
                shape = "a frame number, a width and a height";
            } else if (word == "key") {
                shape = "a frame number, a key and down or up";
            } else if (word == "quit") {
                fields = 2;
                shape = "a frame number";
            }
            if (auto e = expect(fields, shape); !e.empty()) return fail(e);
            if (rec.frames.empty()) return fail(Quote(word) + " before the first frame line");
            std::uint64_t n = 0;
            if (!ReadNumber(f[1], n)) return fail("unreadable frame number " + Quote(f[1]));
            // An event may name the latest frame and no other: after frame 5, "up 5" passes while
            // "up 4" and "up 6" are refused. The stored events are therefore in frame order, which
            // WriteRecording depends on.
            if (n != rec.frames.size())
                return fail(Quote(word) + " names frame " + Plain(f[1]) + " but follows frame " +
                            std::to_string(rec.frames.size()));
            // n equals frames.size() here. In a file within LoadRecording's limit that fits 32
            // bits easily: a frame line takes about 12 bytes or more, so there are at most some 22
            // million frames.
            ev.frame = static_cast<std::uint32_t>(n);
            if (isSwitch) {
                ev.kind = word == "pause" ? Kind::Pause : Kind::Minimise;
                if (f[2] == "on") ev.on = true;
                else if (f[2] == "off") ev.on = false;
                else return fail(std::string(word) + " takes \"on\" or \"off\", not " + Quote(f[2]));
            } else if (word == "resize") {
                ev.kind = Kind::Resize;
                if (!ReadNumber(f[2], ev.width) || !ReadNumber(f[3], ev.height) || ev.width < 1 || ev.height < 1 ||
                    ev.width > Recording::kMaxScreenSide || ev.height > Recording::kMaxScreenSide)
                    return fail("screen size " + Quote(f[2]) + " " + Quote(f[3]) + " is not 1 to 16384 pixels a side");
            } else if (word == "key") {
                ev.kind = Kind::Key;
                ev.key = engine::KeyFromName(f[2]);
                if (ev.key == engine::KeyCode::Unknown)
                    return fail("unknown key " + Quote(f[2]) + " (back, enter or space)");
                if (f[3] == "down") ev.on = true;
                else if (f[3] == "up") ev.on = false;
                else return fail("a key goes \"down\" or \"up\", not " + Quote(f[3]));
            } else if (word == "quit") {
                ev.kind = Kind::Quit;
            } else {
                // Down, up and move are what is left here, since the other words of this branch
                // were handled above. A new event word needs its own case before this one or it
                // becomes a pointer move.
                ev.kind = Kind::Pointer;
                ev.pointer.kind = word == "down" ? engine::PointerEvent::Kind::Down
                                  : word == "up" ? engine::PointerEvent::Kind::Up
                                                 : engine::PointerEvent::Kind::Move;
                // Positions need to be finite and nothing more; negative ones and ones beyond the
                // screen size are kept as they are.
                if (!ReadFinite(f[2], ev.pointer.screen.x) || !ReadFinite(f[3], ev.pointer.screen.y))
                    return fail("pointer position " + Quote(f[2]) + " " + Quote(f[3]) + " is not two numbers");
            }
            rec.events.push_back(ev);
        } else {
            return fail("unknown line " + Quote(word));
        }
    }
    // Reached with the flag unset when the text is empty or holds nothing but blank and comment
    // lines.
    if (!haveHeader) return fail("empty file: not a Snack Stand recording");
    if (!haveScreen) return fail("no screen size (\"screen W H\")");
    if (rec.frames.empty()) return fail("the recording has no frames");
    result.ok = true;
    result.line = 0;
    return result;
}

// Writes out on success alone, so a failed load leaves the caller's recording as it was; error is
// set on failure alone.
bool LoadRecording(const std::string& path, Recording& out, std::string& error) {
    engine::ReadResult r = engine::Storage::ReadFile(path, kMaxRecordingBytes);
    if (r.status == engine::ReadStatus::Missing) {
        error = "recording " + path + ": no such file";
        return false;
    }
    if (!r.ok()) {
        error = "recording " + path + ": " + r.error;
        return false;
    }
    RecordingParse p = ParseRecording(r.data);
    if (!p.ok) {
        // No colon after the path, since p.error starts with its own "line N:".
        error = "recording " + path + " " + p.error;
        return false;
    }
    out = std::move(p.recording);
    return true;
}

std::string WriteRecording(const Recording& rec) {
    std::string out;
    // An estimate that saves regrowing, not a limit: 100 frames and 10 events reserve 64 + 4000 +
    // 320 = 4384 bytes, and longer text still fits.
    out.reserve(64 + rec.frames.size() * 40 + rec.events.size() * 32);
    out += "# Snack Stand recording: input events and frame times (see README.md)\n";
    out += "snackstand-recording 1\n";
    // A level of 0 has to be left out, as the parser would refuse "level 0". The seed is tested
    // for presence instead, so a seed of 0 is written.
    if (rec.level > 0) out += "level " + std::to_string(rec.level) + "\n";
    if (rec.seed) out += "seed " + std::to_string(*rec.seed) + "\n";
    out += "screen " + std::to_string(rec.width) + " " + std::to_string(rec.height) + "\n";
    // e moves forward through the events once for the whole file, so they must be sorted by frame.
    // With events of frames 1, 1 and 3, frame 1 writes two lines, frame 2 none and frame 3 one.
    // Events numbered past the last frame are not written.
    std::size_t e = 0;
    for (std::size_t i = 0; i < rec.frames.size(); ++i) {
        const std::uint32_t n = static_cast<std::uint32_t>(i + 1);
        // Shortest forms that read back to the same float and double.
        out += "frame " + std::to_string(n) + " " + Fmt("%.9g", static_cast<double>(rec.frames[i].dt)) + " " +
               Fmt("%.17g", rec.frames[i].realtime) + "\n";
        while (e < rec.events.size() && rec.events[e].frame < n) ++e;  // events of no frame are dropped
        for (; e < rec.events.size() && rec.events[e].frame == n; ++e) {
            const RecordedEvent& ev = rec.events[e];
            std::string frame = std::to_string(n);
            switch (ev.kind) {
            case RecordedEvent::Kind::Pointer:
                out += std::string(PointerWord(ev.pointer.kind)) + " " + frame + " " +
                       Fmt("%.9g", static_cast<double>(ev.pointer.screen.x)) + " " +
                       Fmt("%.9g", static_cast<double>(ev.pointer.screen.y)) + "\n";
                break;
            case RecordedEvent::Kind::Resize:
                out += "resize " + frame + " " + std::to_string(ev.width) + " " + std::to_string(ev.height) + "\n";
                break;
            case RecordedEvent::Kind::Pause:
                out += "pause " + frame + (ev.on ? " on\n" : " off\n");
                break;
            case RecordedEvent::Kind::Minimise:
                out += "minimise " + frame + (ev.on ? " on\n" : " off\n");
                break;
            case RecordedEvent::Kind::Key:
                out += "key " + frame + " " + std::string(engine::KeyName(ev.key)) + (ev.on ? " down\n" : " up\n");
                break;
            case RecordedEvent::Kind::Quit:
                out += "quit " + frame + "\n";
                break;
            }
        }
    }
    return out;
}

// Starting from a fresh Recording also drops the seed, so SetSeed has to be called after this.
void Recorder::Start(int level, int width, int height) {
    recording_ = Recording{};
    recording_.level = level;
    recording_.width = width;
    recording_.height = height;
}

// During the poll for frame 5 frames holds four entries, so the caller passes the number. If Frame
// is not called for it afterwards, WriteRecording leaves the event out.
void Recorder::Event(std::uint32_t frame, const engine::InputEvent& e) { recording_.events.emplace_back(frame, e); }

// Nothing is checked here. For the saved file to load again, dt must lie within 0 to 1 and
// realtime must not go below the previous one.
void Recorder::Frame(float dt, double realtime) { recording_.frames.push_back({dt, realtime}); }

// Leaves the recording unchanged, and touches error when the write fails.
bool Recorder::Save(const std::string& path, std::string& error) const {
    std::string why;
    if (!engine::Storage::ReplaceFile(path, WriteRecording(recording_), &why)) {
        error = "could not write the recording " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace app
