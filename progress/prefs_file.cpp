/*
 * Keeps typed key/value preferences in memory and maps them to one text file of escaped "key :
 * value : type" entries joined by " ; ". The accessors load the file on first use, and a load is
 * attempted once per object. The setters only change the table; Flush() serializes it and replaces
 * the file as a whole. A file that cannot be parsed or read leaves the table empty, and the first
 * getter called afterwards reports the failure. To preserve the contents of a damaged file,
 * KeepDamagedCopy() has to run before a Flush() that replaces it.
 */
#include "progress/prefs_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/log.h"
#include "engine/storage.h"

namespace {

// The spaces are part of both separators. Escape() puts a backslash directly before each colon and
// semicolon, so neither separator can occur inside an escaped key or value.
constexpr std::string_view kEntrySeparator = " ; ";
constexpr std::string_view kFieldSeparator = " : ";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The order must match the alternatives of PrefsFile::Value, because KindName() uses the variant
// index as the position here: 0 string, 1 int32, 2 float, 3 bool. Deserialize() compares against
// the same positions.
constexpr const char* kTypeTags[] = {"System.String", "System.Int32", "System.Single", "System.Boolean"};

// Returns one piece more than there are separators, so empty text gives a single empty piece. The
// pieces are views into the text and must not outlive it. An empty separator would never advance
// the search.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Works in one pass from left to right, and inserted text is not searched again, so replacing ":"
// by "\:" ends even though the replacement contains a colon. The searched text must not be empty.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// A piece of the file for a log line: quoted and cut short.
std::string Quote(std::string_view text) {
    // The limit counts bytes of the input, so the quoted result can be longer once control bytes
    // are expanded to four characters each.
    constexpr std::size_t kMax = 60;
    std::string out = "\"";
    for (char c : text.substr(0, kMax)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", byte);  // a line break or other control byte, visible
        out += code;
    }
    if (text.size() > kMax) out += "...";
    out += '"';
    return out;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Length of the valid UTF-8 sequence at `i`, or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // The lead bytes left out are stray continuation bytes (80 to BF), C0 and C1, which could only
    // start overlong forms, and F5 upwards, beyond U+10FFFF. The narrowed second byte after E0 and
    // F0 excludes overlong forms too, and after F4 it keeps the value within U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 == 0xE0) len = 3, lo = 0xA0;
    else if (b0 >= 0xE1 && b0 <= 0xEC) len = 3;
    else if (b0 == 0xED) len = 3, hi = 0x9F;  // no surrogates
    else if (b0 >= 0xEE && b0 <= 0xEF) len = 3;
    else if (b0 == 0xF0) len = 4, lo = 0x90;
    else if (b0 >= 0xF1 && b0 <= 0xF3) len = 4;
    else if (b0 == 0xF4) len = 4, hi = 0x8F;
    else return 0;
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

// After an invalid byte the scan moves on by one, so it finds the next valid character again. The
// bytes E2 82 41 count as two invalid ones: E2 lacks its third byte, 82 cannot start a sequence,
// and 41 is a plain letter.
std::size_t InvalidUtf8Bytes(std::string_view s) {
    std::size_t invalid = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = Utf8SequenceLength(s, i);
        if (len == 0) ++invalid;
        i += len == 0 ? 1 : len;
    }
    return invalid;
}

const char* KindName(const PrefsFile::Value& value) { return kTypeTags[value.index()]; }

// The holder is created on first call. Shared() fills it and ResetShared() empties it.
std::unique_ptr<PrefsFile>& shared() {
    static std::unique_ptr<PrefsFile> s;
    return s;
}

}  // namespace

// Only remembers the path; reading waits for the first call that needs the table.
PrefsFile::PrefsFile(std::string path) : path_(std::move(path)) {}

PrefsFile& PrefsFile::Shared() {
    std::unique_ptr<PrefsFile>& s = shared();
    if (!s) s = std::make_unique<PrefsFile>(engine::Storage::PathInDataDir(kFileName));
    return *s;
}

// Destroys the shared object, so references obtained from Shared() before this call must not be
// used afterwards. The next Shared() builds a new object that reads the file again.
void PrefsFile::ResetShared() { shared().reset(); }

void PrefsFile::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a failed load is not repeated by later calls on this object.
    loaded_ = true;
    table_.clear();
    changed_ = false;
    state_ = LoadState::Missing;
    loadError_.clear();
    damagedBytes_.clear();
    engine::Log::Info("Preferences file: " + path_);

    engine::ReadResult read = engine::Storage::ReadFile(path_);
    // A missing file is not a failure: the table stays empty, no error is left pending, and the
    // getters return their defaults.
    if (read.status == engine::ReadStatus::Missing) return;
    if (read.ok()) {
        std::string_view text = read.data;
        // Without this the mark would become part of the first key. Only the view is shortened;
        // the bytes kept for a damaged copy still include it.
        if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
        if (const std::size_t invalid = InvalidUtf8Bytes(text); invalid != 0)
            engine::Log::Warning(path_ + " holds " + std::to_string(invalid) +
                                 " byte(s) that are not valid UTF-8; they are kept as they are");
        std::string error;
        if (Deserialize(text, table_, error)) {
            state_ = LoadState::Loaded;
            return;
        }
        state_ = LoadState::Damaged;
        loadError_ = error;
        // The view above points into these bytes, so they may be moved only after parsing is done.
        // The table and the error text hold copies of their own.
        damagedBytes_ = std::move(read.data);
    } else {
        // A regular file beyond the read limit is no preferences file of ours:
        // damage. Anything else that keeps us from reading says nothing about
        // the contents.
        std::error_code ec;
        // The error code is tested last because file_size() returns the largest possible value on
        // failure, which would otherwise pass as too large.
        const bool tooLarge = std::filesystem::is_regular_file(path_, ec) &&
                              std::filesystem::file_size(path_, ec) > engine::Storage::kDefaultMaxRead && !ec;
        state_ = tooLarge ? LoadState::Damaged : LoadState::Unreadable;
        loadError_ = read.error;
    }
    table_.clear();
    // Kept until a getter picks it up through TakeLoadFailure(). State(), LoadError() and Has()
    // leave it pending.
    pendingFailure_ = std::string("The preferences file ") + path_ +
                      (state_ == LoadState::Damaged ? " cannot be loaded: " : " cannot be read: ") + loadError_;
}

PrefsFile::LoadState PrefsFile::State() {
    EnsureLoaded();
    return state_;
}

const std::string& PrefsFile::LoadError() {
    EnsureLoaded();
    return loadError_;
}

bool PrefsFile::Has(const std::string& key) {
    EnsureLoaded();
    return table_.count(key) != 0;
}

bool PrefsFile::KeepDamagedCopy() {
    EnsureLoaded();
    if (state_ != LoadState::Damaged && state_ != LoadState::Loaded) return false;
    // The name is fixed, so a new copy takes the place of an earlier one.
    const std::string keptPath = path_ + std::string(kDamagedSuffix);
    std::string why;
    bool kept = false;
    // An empty file also takes the second branch: it counts as damaged, since its single piece has
    // one field, but leaves no bytes to keep.
    if (!damagedBytes_.empty()) {
        kept = engine::Storage::ReplaceFile(keptPath, damagedBytes_, &why);
    } else {
        // Too large to have been read, or read fine but holding a value its
        // reader could not use: still untouched on disk, so read it again (up
        // to a larger limit) and write the copy by atomic replacement, so a
        // kill during the copy leaves no partial copy behind.
        engine::ReadResult again = engine::Storage::ReadFile(path_, kMaxDamagedCopyBytes);
        if (again.ok()) kept = engine::Storage::ReplaceFile(keptPath, again.data, &why);
        else why = again.error;
    }
    if (kept) engine::Log::Warning("A copy of the damaged preferences file is kept as " + keptPath);
    else engine::Log::Warning("Could not keep a copy of the damaged preferences file as " + keptPath + ": " + why);
    return kept;
}

// Hands out the load failure once, to the status if there is one and otherwise to the log. True
// tells the getter to return its default without looking up the key; later getters use the table
// as usual.
bool PrefsFile::TakeLoadFailure(PrefsStatus* status, const std::string& key) {
    if (pendingFailure_.empty()) return false;
    std::string why = std::move(pendingFailure_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly; otherwise the
    // same failure could be reported again.
    pendingFailure_.clear();
    if (status != nullptr) status->Fail(std::move(why));
    else engine::Log::Error(why + " (while reading \"" + key + "\")");
    return true;
}

// Accepts a value of any type and returns its text, so an int32 of 5 comes back as "5" and a true
// bool as "True". Nothing is returned for an absent key.
std::optional<std::string> PrefsFile::GetString(const std::string& key, PrefsStatus* status) {
    EnsureLoaded();
    if (TakeLoadFailure(status, key)) return std::nullopt;
    const auto it = table_.find(key);
    if (it == table_.end()) return std::nullopt;
    return ValueText(it->second);
}

// Does not convert: a value stored as another type is reported and gives 1, the same result as for
// an absent key.
float PrefsFile::GetFloat(const std::string& key, PrefsStatus* status) {
    EnsureLoaded();
    if (TakeLoadFailure(status, key)) return 1.0f;
    const auto it = table_.find(key);
    if (it == table_.end()) return 1.0f;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    const std::string why = "The preference \"" + key + "\" holds a " + KindName(it->second) + ", not a System.Single";
    if (status != nullptr) status->Fail(why);
    else engine::Log::Error(why);
    return 1.0f;
}

// Follows the same rules as GetFloat(), with true as the default.
bool PrefsFile::GetBool(const std::string& key, PrefsStatus* status) {
    EnsureLoaded();
    if (TakeLoadFailure(status, key)) return true;
    const auto it = table_.find(key);
    if (it == table_.end()) return true;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    const std::string why = "The preference \"" + key + "\" holds a " + KindName(it->second) + ", not a System.Boolean";
    if (status != nullptr) status->Fail(why);
    else engine::Log::Error(why);
    return true;
}

void PrefsFile::SetString(const std::string& key, std::string value) {
    EnsureLoaded();
    // Replaces both value and type, so a key loaded as a float becomes a string here. The other
    // setters work the same way.
    table_[key].emplace<std::string>(std::move(value));
    changed_ = true;
}

void PrefsFile::SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    table_[key].emplace<float>(value);
    changed_ = true;
}

void PrefsFile::SetBool(const std::string& key, bool value) {
    EnsureLoaded();
    table_[key].emplace<bool>(value);
    changed_ = true;
}

bool PrefsFile::Flush() {
    EnsureLoaded();
    // Checked first, so a flush with nothing to write succeeds even when the file is being kept.
    // Loading alone does not count as a change.
    if (!changed_) return true;
    if (keepFile_) {
        engine::Log::Warning("Preferences not written to " + path_ +
                             ": the file there could not be read and is kept as it is");
        return false;
    }
    // On failure the table and the changed flag stay as they are, which is what lets the next
    // flush try again.
    if (!engine::Storage::ReplaceFile(path_, Serialize(table_))) {
        engine::Log::Warning("Preferences not written to " + path_ + "; they stay in memory and the next save tries again");
        return false;
    }
    ++writes_;
    return true;
}

// A string "17:05" under the key "At" becomes "At : 17\:05 : System.String". The type name needs
// no escaping, as it comes from the fixed list.
std::string PrefsFile::Serialize(const Table& table) {
    std::string out;
    for (const auto& [key, value] : table) {
        // Separators go only between entries. A trailing one would give Deserialize() an empty
        // last piece, which it rejects for having too few fields.
        if (!out.empty()) out += kEntrySeparator;
        out += Escape(key);
        out += kFieldSeparator;
        out += Escape(ValueText(value));
        out += kFieldSeparator;
        out += KindName(value);
    }
    return out;
}

bool PrefsFile::Deserialize(std::string_view text, Table& out, std::string& error) {
    // Entries collect in a local table that is handed over only once the whole text has parsed, so
    // a failure never leaves part of the file in the output.
    Table table;
    std::size_t index = 0;
    for (std::string_view piece : Split(text, kEntrySeparator)) {
        ++index;
        const std::vector<std::string_view> fields = Split(piece, kFieldSeparator);
        const std::string where = "entry " + std::to_string(index);
        // Empty text fails here as well: it splits into one piece with one field.
        if (fields.size() < 3) {
            error = where + " has " + std::to_string(fields.size()) + " field(s) instead of three: " + Quote(piece);
            out.clear();
            return false;
        }
        const std::string key = Unescape(fields[0]);
        const std::string valueText = Unescape(fields[1]);
        const std::string_view tag = fields[2];
        Value value;
        if (tag == kTypeTags[0]) {
            value.emplace<std::string>(valueText);
        } else if (tag == kTypeTags[1]) {
            int32_t i = 0;
            if (!ParseInt32(valueText, i)) {
                error = where + " (" + Quote(key) + "): " + Quote(valueText) + " is not a System.Int32";
                out.clear();
                return false;
            }
            value.emplace<int32_t>(i);
        } else if (tag == kTypeTags[2]) {
            float f = 0;
            if (!ParseFloat(valueText, f)) {
                error = where + " (" + Quote(key) + "): " + Quote(valueText) + " is not a System.Single";
                out.clear();
                return false;
            }
            value.emplace<float>(f);
        } else if (tag == kTypeTags[3]) {
            if (EqualsIgnoringCase(valueText, "True")) value.emplace<bool>(true);
            else if (EqualsIgnoringCase(valueText, "False")) value.emplace<bool>(false);
            else {
                error = where + " (" + Quote(key) + "): " + Quote(valueText) + " is not a System.Boolean";
                out.clear();
                return false;
            }
        } else {
            engine::Log::Error("Unsupported type: " + std::string(tag.substr(0, 60)) + (tag.size() > 60 ? "..." : ""));
            // An unknown type drops only this entry and loading goes on, unlike the errors above,
            // which reject the whole text.
            continue;
        }
        // Keys are compared after unescaping, and a repeated key rejects the text instead of
        // letting one value win.
        if (!table.emplace(key, std::move(value)).second) {
            error = where + ": the key " + Quote(key) + " occurs twice";
            out.clear();
            return false;
        }
        if (fields.size() > 3)
            engine::Log::Warning("Preferences " + where + " (" + Quote(key) + ") has " + std::to_string(fields.size()) +
                                 " fields; the first three were used");
    }
    out = std::move(table);
    return true;
}

// Backslashes already in the text are left alone. One backslash is added per colon or semicolon
// and Unescape() removes one, so "\:" is stored as "\\:" and reads back as "\:".
std::string PrefsFile::Escape(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, ":", "\\:"), ";", "\\;");
}

std::string PrefsFile::Unescape(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, "\\:", ":"), "\\;", ";");
}

std::string PrefsFile::FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[48];
    // Seven significant digits hide the binary rounding: 0.1f, really about 0.100000001, is
    // written as 0.1. Unlike printf, to_chars uses a dot whatever the locale.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string text(buf, res.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

// Accepts the special values FormatFloat() writes, since from_chars reads "NaN" and "Infinity" in
// any letter case.
bool PrefsFile::ParseFloat(std::string_view text, float& out) {
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        // from_chars takes no plus sign but does take a minus, so without this check "+-5" would
        // be read as -5.
        if (!text.empty() && (text[0] == '+' || text[0] == '-')) return false;
    }
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // The whole text must be used up, so "1.5x" fails, as does a number outside the float range.
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Has the same sign and full-length rules as ParseFloat(). The range is checked too: "2147483647"
// parses, "2147483648" does not.
bool PrefsFile::ParseInt32(std::string_view text, int32_t& out) {
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-')) return false;
    }
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out, 10);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Gives the unescaped text used both for the file and for GetString(). The cases follow the
// variant order, with bool as the default.
std::string PrefsFile::ValueText(const Value& value) {
    switch (value.index()) {
        case 0: return std::get<std::string>(value);
        case 1: return std::to_string(std::get<int32_t>(value));
        case 2: return FormatFloat(std::get<float>(value));
        default: return std::get<bool>(value) ? "True" : "False";
    }
}
