#include "engine/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/log.h"
#include "engine/storage_events.h"

namespace engine {
namespace {

struct StorageState {
    std::string dataDir;
    bool dataDirSet = false;
    Storage::FaultHook faultHook;
};

StorageState& storage() {
    static StorageState s;
    return s;
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool Faulted(WriteStep step, const std::string& path) {
    const Storage::FaultHook& hook = storage().faultHook;
    return hook && hook(step, path);
}

std::string ErrnoText(int err) { return std::strerror(err); }

// The folder part of a path ("." for a bare file name).
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool EnsureFolder(const std::string& folder, std::string& error) {
    if (Faulted(WriteStep::CreateFolder, folder)) {
        error = "cannot create the folder " + folder + " (simulated failure)";
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (std::filesystem::exists(folder, ec)) {
        error = folder + " exists but is not a folder";
        return false;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view data, std::string& error) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "write failed: " + ErrnoText(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    // Makes the rename itself durable; a folder that cannot be opened this way
    // only loses that last guarantee, so failures are ignored.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ReplaceFileImpl(const std::string& path, std::string_view data, std::string& error) {
    if (path.empty() || path.back() == '/') {
        error = "not a file path";
        return false;
    }
    const std::string folder = ParentOf(path);
    if (!EnsureFolder(folder, error)) return false;

    std::string tempPath = path + ".tmp.XXXXXX";
    if (Faulted(WriteStep::CreateTemp, path)) {
        error = "cannot create a temporary file next to it (simulated failure)";
        return false;
    }
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) {
        error = "cannot create a temporary file next to it: " + ErrnoText(errno);
        return false;
    }
    ::fchmod(fd, 0644);

    // From here on every failure removes the temporary file.
    auto fail = [&](std::string why, bool closeFd) {
        if (closeFd) ::close(fd);
        ::unlink(tempPath.c_str());
        error = std::move(why);
        return false;
    };

    if (Faulted(WriteStep::Write, path)) {
        // An interrupted write: half of the bytes reach the temporary file.
        std::string ignored;
        WriteAll(fd, data.substr(0, data.size() / 2), ignored);
        return fail("write interrupted (simulated failure)", true);
    }
    if (!WriteAll(fd, data, error)) return fail(error, true);

    // The descriptor is wrapped so the same flush runs as for buffered streams.
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) return fail("cannot flush: " + ErrnoText(errno), true);
    std::string syncError;
    if (std::fflush(file) != 0 || ::fsync(fd) != 0) syncError = "flushing to disk failed: " + ErrnoText(errno);
    else if (Faulted(WriteStep::Sync, path)) syncError = "flushing to disk failed (simulated failure)";
    if (std::fclose(file) != 0 && syncError.empty()) syncError = "closing the temporary file failed: " + ErrnoText(errno);
    if (!syncError.empty()) return fail(syncError, false);

    if (Faulted(WriteStep::Rename, path)) return fail("rename failed (simulated failure)", false);
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) return fail("rename failed: " + ErrnoText(errno), false);
    SyncFolder(folder);
    return true;
}

}  // namespace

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

const std::string& Storage::DataDir() {
    StorageState& s = storage();
    if (!s.dataDirSet) {
        s.dataDir = DefaultDataDir();
        s.dataDirSet = true;
    }
    return s.dataDir;
}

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
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        result.status = err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = "cannot open " + path + ": " + ErrnoText(err);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.status = ReadStatus::Failed;
        result.error = "cannot inspect " + path + ": " + ErrnoText(errno);
        ::close(fd);
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.status = ReadStatus::Failed;
        result.error = path + " is a folder, not a file";
        ::close(fd);
        return result;
    }
    if (info.st_size > 0 && static_cast<std::size_t>(info.st_size) > maxBytes) {
        result.status = ReadStatus::Failed;
        result.error = path + " is too large (" + std::to_string(info.st_size) + " bytes, at most " +
                       std::to_string(maxBytes) + " expected)";
        ::close(fd);
        return result;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Failed;
            result.error = "cannot read " + path + ": " + ErrnoText(errno);
            result.data.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.data.append(buffer, static_cast<std::size_t>(n));
        if (result.data.size() > maxBytes) {  // grew while we read it
            result.status = ReadStatus::Failed;
            result.error = path + " is too large (more than " + std::to_string(maxBytes) + " bytes)";
            result.data.clear();
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

bool Storage::ReplaceFile(const std::string& path, std::string_view data, std::string* error) {
    std::string why;
    if (ReplaceFileImpl(path, data, why)) {
        StorageEvents::Replaced(path);
        return true;
    }
    Log::Warning("Could not save " + path + ": " + why + "; the previous file is unchanged");
    if (error != nullptr) *error = why;
    return false;
}

void Storage::SetFaultHook(FaultHook hook) { storage().faultHook = std::move(hook); }

int Storage::RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minAge) {
    const std::string folder = ParentOf(path);
    const std::size_t slash = path.rfind('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
    constexpr std::size_t kRandomPart = 6;  // the XXXXXX that mkstemp fills in
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kRandomPart || name.substr(0, prefix.size()) != prefix) continue;
        bool ours = true;
        for (char c : name.substr(prefix.size()))
            ours = ours && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (!ours) continue;
        const std::string full = folder + "/" + std::string(name);
        struct stat info {};
        if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - info.st_mtime < static_cast<std::time_t>(minAge.count())) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// ---------------------------------------------------------------------------
// KeyValueStore

namespace {

constexpr std::string_view kKvHeader = "snackstand-kv 1";
constexpr std::string_view kKvFileName = "EngineStore.txt";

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

bool ParseFloatText(std::string_view text, float& out) {
    if (text == "nan") {
        out = std::nanf("");
        return true;
    }
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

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

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) {
    EnsureLoaded();
    const auto it = entries_.find(key);
    return it == entries_.end() ? def : ValueText(it->second);
}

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
    EnsureLoaded();
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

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

std::map<std::string, KeyValueStore::Value> KeyValueStore::Deserialize(std::string_view text, const std::string& origin) {
    std::map<std::string, Value> entries;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t lineNo = 0;
    bool headerSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1) {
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
        if (entries.count(key) != 0) Log::Warning(origin + ":" + std::to_string(lineNo) + ": key \"" + key + "\" repeats; the later value wins");
        entries[key] = std::move(value);
    }
    return entries;
}

}  // namespace engine
