// A fresh data folder per test, removed afterwards, with the progress store and
// the engine store reset so nothing leaks between tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/storage.h"
#include "progress/parser.h"

// Points the game's data folder at an empty temporary folder for its lifetime.
struct ScopedDataDir {
    std::string dir;
    ScopedDataDir() {
        static int counter = 0;
        const std::filesystem::path p = std::filesystem::temp_directory_path() /
            ("snack-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        dir = p.string();
        engine::Log::Clear();
        engine::Storage::SetDataDir(dir);
        engine::KeyValueStore::ResetShared();
        Parser::ResetForTests();
    }
    ~ScopedDataDir() {
        Parser::ResetForTests();
        engine::Storage::SetFaultHook(nullptr);
        engine::Storage::SetDataDir("");
        engine::KeyValueStore::ResetShared();
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    std::string File(const std::string& name) const { return dir + "/" + name; }
    std::string PrefsPath() const { return File("PlayerPrefs.txt"); }
    std::string BackupPath() const { return File("EngineStore.txt"); }
    // Names of the files in the folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Fixture form for tests that are all about the data folder.
class TempDataDir : public ::testing::Test {
protected:
    ScopedDataDir data_;
    const std::string& dir = data_.dir;
    std::string File(const std::string& name) const { return data_.File(name); }
    std::string PrefsPath() const { return data_.PrefsPath(); }
    std::string BackupPath() const { return data_.BackupPath(); }
    std::vector<std::string> Files() const { return data_.Files(); }
};
