// A file layer in front of another that tells a listener about every file it
// changed: after a successful atomic replace and after a removal. The browser
// build installs one: its data folder lives in memory, and each change is
// copied into the page's persistent storage as soon as it is made.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/file_system.h"

namespace engine {

class WatchedFileSystem : public FileSystem {
public:
    using Listener = std::function<void(const std::string& path)>;
    // `inner` must outlive this layer.
    WatchedFileSystem(FileSystem& inner, Listener changed) : inner_(inner), changed_(std::move(changed)) {}

    ReadResult ReadWhole(const std::string& path, std::size_t maxBytes) override {
        return inner_.ReadWhole(path, maxBytes);
    }
    bool ReplaceAtomically(const std::string& path, std::string_view data, const FaultCheck& fault,
                           std::string& error) override;
    bool Remove(const std::string& path, std::string& error) override;
    bool Exists(const std::string& path) override { return inner_.Exists(path); }
    bool List(const std::string& folder, std::vector<FileEntry>& out) override { return inner_.List(folder, out); }
    std::int64_t Now() override { return inner_.Now(); }

private:
    FileSystem& inner_;
    Listener changed_;
};

}  // namespace engine
