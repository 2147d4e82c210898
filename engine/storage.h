// The game's persistent data folder and safe file access inside it: whole-file
// reads and atomic replacement (a crash mid-write leaves the old file or the new
// one, never a torn one). Also the engine's small key-value preferences store.
// The files themselves are reached through the file layer (engine/file_system.h).
// Everything here runs on the main thread.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/file_system.h"

namespace engine {

class Storage {
public:
    // Files larger than this are refused by ReadFile unless a caller asks for more.
    static constexpr std::size_t kDefaultMaxRead = 8u * 1024u * 1024u;

    // The data folder for this process. An empty path goes back to the default.
    // Trailing slashes are dropped, so callers append "/Name.txt".
    static void SetDataDir(std::string path);
    static const std::string& DataDir();
    // The per-user default: $XDG_DATA_HOME/snackstand when XDG_DATA_HOME is an
    // absolute path, else $HOME/.local/share/snackstand, else ./snackstand-data.
    static std::string DefaultDataDir();
    // DataDir() + "/" + fileName.
    static std::string PathInDataDir(std::string_view fileName);

    // Reads the whole file. Never logs: the caller decides how bad a failure is.
    static ReadResult ReadFile(const std::string& path, std::size_t maxBytes = kDefaultMaxRead);

    // Replaces `path` with `data`: writes a temporary file in the same folder,
    // flushes and fsyncs it, renames it over `path`. The folder is created if it
    // is missing. On any failure the old file is untouched, the temporary file is
    // removed, a warning naming the path is logged, false is returned and
    // `error` (when given) says why.
    static bool ReplaceFile(const std::string& path, std::string_view data, std::string* error = nullptr);

    // Test hook: called before each step of ReplaceFile; returning true makes
    // that step fail as if the disk had refused it. Pass nullptr to remove it.
    using FaultHook = std::function<bool(WriteStep step, const std::string& path)>;
    static void SetFaultHook(FaultHook hook);

    // Removes the temporary files an interrupted ReplaceFile(path, ...) left
    // beside `path` ("<name>.tmp." and six letters or digits; regular files
    // only) once their last change is at least `minAge` old. A younger one may
    // belong to a save still running in another process, so it stays. Returns
    // how many were removed; never logs.
    static int RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minAge = std::chrono::minutes{10});
};

// The engine's own small persistent key-value store (strings, 32-bit integers
// and floats), kept in DataDir()/"EngineStore.txt" and written only by Save(),
// by atomic replacement. It loads its file on first use.
//
// File format: UTF-8 text, one entry per line, '\n' line ends. The first line
// is the header "snackstand-kv 1". Each entry line is
//     <kind> TAB <key> TAB <value>
// with kind 's' (text), 'i' (decimal integer) or 'f' (float in the shortest
// form that reads back exactly, '.' as decimal point, e.g. 0.75, 1e-07, inf,
// nan). In key and value a backslash is written "\\", a tab "\t", a line feed
// "\n" and a carriage return "\r". Entries are written sorted by key. Unreadable
// lines are skipped with a warning; the rest of the file still loads.
class KeyValueStore {
public:
    explicit KeyValueStore(std::string path);

    // The store of the current data folder. If the data folder changes, the next
    // call opens the store of the new folder (unsaved changes of the old one are
    // dropped with a warning).
    static KeyValueStore& Shared();
    // Forgets the shared store; the next Shared() reloads it from disk. For tests.
    static void ResetShared();

    const std::string& Path() const { return path_; }
    bool HasKey(const std::string& key);
    // Typed reads return `def` when the key is missing or holds another kind (the
    // latter with a warning). GetString returns any kind in its text form.
    std::string GetString(const std::string& key, const std::string& def = "");
    int GetInt(const std::string& key, int def = 0);
    float GetFloat(const std::string& key, float def = 0.0f);
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file if anything changed since the last successful save.
    // Returns false (with a logged warning) when the disk refuses; the values
    // stay in memory and the next Save() tries again.
    bool Save();
    bool HasUnsavedChanges() const { return dirty_; }

    // Text form of a store's contents and its parser, exposed for tests.
    using Value = std::variant<std::string, int, float>;
    static std::string Serialize(const std::map<std::string, Value>& entries);
    static std::map<std::string, Value> Deserialize(std::string_view text, const std::string& origin);

private:
    void EnsureLoaded();

    std::string path_;
    std::map<std::string, Value> entries_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace engine
