/*
 * Chooses the data folder, reads and atomically replaces files, and keeps a typed key-value store
 * as a text file in that folder. Disk access goes through Files(); the folder and the fault hook
 * are process-wide state behind storage(). The store loads its file at the first access, works on
 * a map in memory and touches the disk again only in Save(), which writes the whole map. Serialize
 * and Deserialize mirror each other: escaping keeps tabs and line breaks out of keys and values,
 * so the reader can split on them.
 */
#include "engine/storage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

struct StorageState {
    std::string dataDir;
    // Tells a folder already settled from one that DataDir() still has to work out.
    bool dataDirSet = false;
    Storage::FaultHook faultHook;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
StorageState& storage() {
    static StorageState s;
    return s;
}

// Stops at one character so that the root folder stays "/"; "/data//" becomes "/data".
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

// An empty path drops the choice, and the next DataDir() works out the default again from the
// environment.
void Storage::SetDataDir(std::string path) {
    StorageState& s = storage();
    if (path.empty()) {
        s.dataDirSet = false;
        s.dataDir.clear();
        return;
    }
    s.dataDir = StripTrailingSlashes(std::move(path));
    s.dataDirSet = true;
}

// The default is kept once found, so later changes to the environment have no effect until
// SetDataDir is given an empty path. The reference shows whatever folder is set later.
const std::string& Storage::DataDir() {
    StorageState& s = storage();
    if (!s.dataDirSet) {
        s.dataDir = DefaultDataDir();
        s.dataDirSet = true;
    }
    return s.dataDir;
}

// A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask. Without a usable
// variable the folder is relative to the working directory.
std::string Storage::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return StripTrailingSlashes(xdg) + "/snackstand";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return StripTrailingSlashes(home) + "/.local/share/snackstand";
    return "./snackstand-data";
}

std::string Storage::PathInDataDir(std::string_view fileName) {
    std::string path = DataDir();
    if (path.empty() || path.back() != '/') path += '/';
    path += fileName;
    return path;
}

ReadResult Storage::ReadFile(const std::string& path, std::size_t maxBytes) {
    return Files().ReadWhole(path, maxBytes);
}

bool Storage::ReplaceFile(const std::string& path, std::string_view data, std::string* error) {
    std::string why;
    FileSystem& files = Files();
    // Asked before the replacement, so that a failure can be reported with what was there
    // beforehand.
    const bool existed = files.Exists(path);
    if (files.ReplaceAtomically(path, data, storage().faultHook, why)) return true;
    // Say what is on disk now: the old file as it was, or still no file.
    Log::Warning("Could not save " + path + ": " + why +
                 (existed ? "; the previous file is unchanged" : "; there is still no such file"));
    if (error != nullptr) *error = why;
    return false;
}

void Storage::SetFaultHook(FaultHook hook) { storage().faultHook = std::move(hook); }

// Cleans up temporaries that an interrupted replace of this path left behind. For "saves/a.txt" it
// looks in "saves" for names like "a.txt.tmp.Ab3xYz": the exact prefix plus six letters or digits.
// Returns how many were really removed; a folder that can't be listed gives 0.
int Storage::RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minAge) {
    const std::string folder = FolderOf(path);
    const std::size_t slash = path.rfind('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
    constexpr std::size_t kRandomPart = 6;  // the XXXXXX that the atomic replace fills in
    FileSystem& files = Files();
    std::vector<FileEntry> entries;
    if (!files.List(folder, entries)) return 0;
    const std::int64_t now = files.Now();
    int removed = 0;
    for (const FileEntry& entry : entries) {
        const std::string_view name = entry.name;
        if (name.size() != prefix.size() + kRandomPart || name.substr(0, prefix.size()) != prefix) continue;
        bool ours = true;
        for (char c : name.substr(prefix.size()))
            ours = ours && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (!ours || !entry.regularFile) continue;
        // A young file may belong to a save still in progress, so it stays. A modification time in
        // the future gives a negative age, which also keeps the file when minAge is not negative.
        if (now - entry.modified < static_cast<std::int64_t>(minAge.count())) continue;
        std::string ignored;
        if (files.Remove(folder + "/" + entry.name, ignored)) ++removed;
    }
    return removed;
}

// ---------------------------------------------------------------------------
// KeyValueStore

namespace {

constexpr std::string_view kKvHeader = "snackstand-kv 1";
constexpr std::string_view kKvFileName = "EngineStore.txt";

// The backslash is escaped too, or a key holding a backslash and a "t" would come back as a tab.
// Carriage returns need it because the reader strips one from the end of a line.
std::string EscapeKv(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Fails on a lone backslash at the end and on an unknown escape; out may then hold part of the
// text.
bool UnescapeKv(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

std::string FloatText(float value) {
    if (std::isnan(value)) return "nan";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// The whole text must be used up, so "1.5x" fails rather than giving 1.5.
bool ParseFloatText(std::string_view text, float& out) {
    if (text == "nan") {
        out = std::nanf("");
        return true;
    }
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Fails on trailing characters and on values outside int, such as "3000000000".
bool ParseIntText(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::string ValueText(const KeyValueStore::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    return FloatText(std::get<float>(value));
}

struct SharedKv {
    std::unique_ptr<KeyValueStore> store;
};

SharedKv& sharedKv() {
    static SharedKv s;
    return s;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

// The path is worked out on every call, so a changed data folder is noticed here. The old store is
// then destroyed, its unsaved changes with it, and references from earlier calls no longer hold.
KeyValueStore& KeyValueStore::Shared() {
    SharedKv& s = sharedKv();
    const std::string path = Storage::PathInDataDir(kKvFileName);
    if (s.store && s.store->Path() != path) {
        if (s.store->HasUnsavedChanges())
            Log::Warning("Key-value store " + s.store->Path() + " had unsaved changes when the data folder changed");
        s.store.reset();
    }
    if (!s.store) s.store = std::make_unique<KeyValueStore>(path);
    return *s.store;
}

void KeyValueStore::ResetShared() { sharedKv().store.reset(); }

void KeyValueStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a file that can't be read is reported once and not tried again at
    // each access.
    loaded_ = true;
    ReadResult read = Storage::ReadFile(path_);
    if (read.status == ReadStatus::Missing) return;
    if (!read.ok()) {
        Log::Warning("Key-value store not loaded: " + read.error + "; starting empty");
        return;
    }
    entries_ = Deserialize(read.data, path_);
}

bool KeyValueStore::HasKey(const std::string& key) {
    EnsureLoaded();
    return entries_.count(key) != 0;
}

// Gives a value of any kind as text: the integer 7 comes back as "7". The numeric getters below
// are strict and convert nothing.
std::string KeyValueStore::GetString(const std::string& key, const std::string& def) {
    EnsureLoaded();
    const auto it = entries_.find(key);
    return it == entries_.end() ? def : ValueText(it->second);
}

// A key stored as text or float yields the default and a warning, even if its text looks like an
// integer.
int KeyValueStore::GetInt(const std::string& key, int def) {
    EnsureLoaded();
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const auto* i = std::get_if<int>(&it->second)) return *i;
    Log::Warning("Key-value store: \"" + key + "\" is not an integer; using " + std::to_string(def));
    return def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) {
    EnsureLoaded();
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const auto* f = std::get_if<float>(&it->second)) return *f;
    Log::Warning("Key-value store: \"" + key + "\" is not a float; using " + FloatText(def));
    return def;
}

// The setters replace the kind along with the value, and mark the store changed even when the
// value is the same.
void KeyValueStore::SetString(const std::string& key, std::string value) {
    EnsureLoaded();
    entries_[key] = std::move(value);
    dirty_ = true;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    entries_[key] = value;
    dirty_ = true;
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    entries_[key] = value;
    dirty_ = true;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    EnsureLoaded();
    if (entries_.erase(key) != 0) dirty_ = true;
}

void KeyValueStore::DeleteAll() {
    // Loading first matters although everything goes: without it the map would still be empty,
    // dirty_ would stay false and the next Save() would leave the old entries on disk.
    EnsureLoaded();
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

// With nothing changed the file is not touched and the result is true. dirty_ is cleared only
// after a successful replace, so a failed save stays pending.
bool KeyValueStore::Save() {
    EnsureLoaded();
    if (!dirty_) return true;
    if (!Storage::ReplaceFile(path_, Serialize(entries_))) {
        Log::Warning("Key-value store kept in memory; the next save tries again");
        return false;
    }
    dirty_ = false;
    return true;
}

// The map is ordered by key, so equal entries give equal text. The integer 12 under "coins"
// becomes the line i, tab, coins, tab, 12.
std::string KeyValueStore::Serialize(const std::map<std::string, Value>& entries) {
    std::string out(kKvHeader);
    out += '\n';
    for (const auto& [key, value] : entries) {
        const char kind = std::holds_alternative<std::string>(value) ? 's' : std::holds_alternative<int>(value) ? 'i' : 'f';
        out += kind;
        out += '\t';
        out += EscapeKv(key);
        out += '\t';
        out += EscapeKv(ValueText(value));
        out += '\n';
    }
    return out;
}

// Reads leniently: a bad line costs only itself and a warning that names the origin and line
// number. A UTF-8 byte order mark at the start is dropped, or the header would not match.
std::map<std::string, KeyValueStore::Value> KeyValueStore::Deserialize(std::string_view text, const std::string& origin) {
    std::map<std::string, Value> entries;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t lineNo = 0;
    bool headerSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a final newline find gives npos, and substr then takes all the rest, so the last
        // line is still read.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1) {
            // Only a matching header is consumed. Any other first line goes on through the checks
            // below and may count as an entry.
            headerSeen = line == kKvHeader;
            if (headerSeen) continue;
            Log::Warning(origin + ": unknown header, reading the entries anyway");
        }
        if (line.empty()) continue;
        auto bad = [&](const char* why) {
            Log::Warning(origin + ":" + std::to_string(lineNo) + ": " + why + "; line skipped");
        };
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        // The kind must be a single character, so the first tab sits at index 1. A third tab is an
        // error because tabs inside fields are escaped. For i, tab, coins, tab, 12 the tabs are at
        // 1 and 7: the key is the 5 characters from 2, the value starts at 8.
        if (tab1 != 1 || tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
            bad("not of the form kind<TAB>key<TAB>value");
            continue;
        }
        std::string key, valueText;
        if (!UnescapeKv(line.substr(2, tab2 - 2), key) || !UnescapeKv(line.substr(tab2 + 1), valueText)) {
            bad("broken escape sequence");
            continue;
        }
        Value value;
        if (line[0] == 's') {
            value = std::move(valueText);
        } else if (line[0] == 'i') {
            int i = 0;
            if (!ParseIntText(valueText, i)) {
                bad("integer does not parse");
                continue;
            }
            value = i;
        } else if (line[0] == 'f') {
            float f = 0;
            if (!ParseFloatText(valueText, f)) {
                bad("float does not parse");
                continue;
            }
            value = f;
        } else {
            bad("unknown kind");
            continue;
        }
        // The key is cut to 80 bytes in the message to keep the log line short; the full key is
        // stored.
        if (entries.count(key) != 0) Log::Warning(origin + ":" + std::to_string(lineNo) + ": key \"" + key.substr(0, 80) + (key.size() > 80 ? "..." : "") + "\" repeats; the later value wins");
        entries[key] = std::move(value);
    }
    return entries;
}

}  // namespace engine
