// The one door to files: whole-file reads with a size limit, atomic
// replacement, removal, folder listing, existence. engine/storage (the data
// folder, the progress files, the key-value store) reaches files only through
// it. The POSIX implementation is installed by default; a backend without
// POSIX files installs its own with InstallFileSystem. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ReadStatus {
    Ok,       // `data` holds the whole file
    Missing,  // no such file (a fresh start)
    Failed,   // the file exists but could not be read; `error` says why
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string data;
    std::string error;
    bool ok() const { return status == ReadStatus::Ok; }
};

// The steps of an atomic replace, named so tests can make one of them fail.
enum class WriteStep {
    CreateFolder,  // creating the folder the file lives in
    CreateTemp,    // creating the temporary file next to the target
    Write,         // writing the bytes (a failure here leaves half of them written)
    Sync,          // fflush + fsync of the temporary file
    Rename,        // renaming the temporary file over the target
};

struct FileEntry {
    std::string name;           // without the folder
    bool regularFile = false;   // not a folder, link or device
    std::int64_t modified = 0;  // seconds, on the clock of FileSystem::Now()
};

class FileSystem {
public:
    // Asked before each step of a replace; true makes that step fail as if the
    // disk had refused it.
    using FaultCheck = std::function<bool(WriteStep step, const std::string& path)>;

    virtual ~FileSystem() = default;
    // The whole file, refused (Failed) when it is larger than `maxBytes` or is a folder.
    virtual ReadResult ReadWhole(const std::string& path, std::size_t maxBytes) = 0;
    // Writes a temporary file "<path>.tmp.XXXXXX" beside `path`, flushes it to
    // the disk and renames it over `path`, creating the folder when missing.
    // A crash leaves the old file or the new one, never a torn one. On failure
    // the old file is untouched, the temporary file is gone and `error` says why.
    virtual bool ReplaceAtomically(const std::string& path, std::string_view data, const FaultCheck& fault,
                                   std::string& error) = 0;
    // Removes a file; false (with `error`) when it could not be removed.
    virtual bool Remove(const std::string& path, std::string& error) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // The entries of a folder ("." and ".." left out); false when it cannot be read.
    virtual bool List(const std::string& folder, std::vector<FileEntry>& out) = 0;
    // Now, on the clock of FileEntry::modified.
    virtual std::int64_t Now() = 0;
};

// The POSIX files of this machine.
FileSystem& PosixFileSystem();
// The file layer in use. InstallFileSystem(nullptr) goes back to POSIX; an
// installed one must live as long as it is installed.
FileSystem& Files();
void InstallFileSystem(FileSystem* files);

// The folder part of a path ("." for a bare file name, "/" for the root).
std::string FolderOf(const std::string& path);

}  // namespace engine
