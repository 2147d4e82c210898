// The POSIX file layer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/file_system.h"

namespace engine {
namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

bool Faulted(const FileSystem::FaultCheck& fault, WriteStep step, const std::string& path) {
    return fault && fault(step, path);
}

// The fault check comes before any look at the disk, so a simulated failure also works when the
// folder already exists.
bool EnsureFolder(const std::string& folder, const FileSystem::FaultCheck& fault, std::string& error) {
    if (fault && fault(WriteStep::CreateFolder, folder)) {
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
    // The error code decides, not the return value: create_directories also returns false when the
    // folder has appeared in the meantime, which is no failure.
    if (ec) {
        error = "cannot create the folder " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

// write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at offset 4
// with 6 left. A call interrupted by a signal is repeated.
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

// The target is touched only by the rename near the end, so a failure in any step before it leaves
// the old file as it was.
bool Replace(const std::string& path, std::string_view data, const FileSystem::FaultCheck& fault, std::string& error) {
    if (path.empty() || path.back() == '/') {
        error = "not a file path";
        return false;
    }
    const std::string folder = FolderOf(path);
    if (!EnsureFolder(folder, fault, error)) return false;

    // The temporary file must be in the target's own folder, because rename cannot move a file
    // across file systems.
    std::string tempPath = path + ".tmp.XXXXXX";
    if (Faulted(fault, WriteStep::CreateTemp, path)) {
        error = "cannot create a temporary file next to it (simulated failure)";
        return false;
    }
    // mkstemp writes the chosen name into tempPath, which the later unlink and rename use. It
    // creates the file for its owner alone, so the mode is widened right after.
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) {
        error = "cannot create a temporary file next to it: " + ErrnoText(errno);
        return false;
    }
    ::fchmod(fd, 0644);

    // From here on every failure removes the temporary file.
    auto fail = [&](std::string why, bool closeFd) {
        // Callers pass false once fclose has run: the descriptor is closed by then, and its number
        // may already belong to another open file.
        if (closeFd) ::close(fd);
        ::unlink(tempPath.c_str());
        error = std::move(why);
        return false;
    };

    if (Faulted(fault, WriteStep::Write, path)) {
        // An interrupted write: half of the bytes reach the temporary file.
        std::string ignored;
        // For 5 bytes, 2 are written. The result does not matter, since this step fails either
        // way.
        WriteAll(fd, data.substr(0, data.size() / 2), ignored);
        return fail("write interrupted (simulated failure)", true);
    }
    if (!WriteAll(fd, data, error)) return fail(error, true);

    // The descriptor is wrapped so the same flush runs as for buffered streams.
    std::FILE* file = ::fdopen(fd, "wb");
    // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes it
    // together with the stream.
    if (file == nullptr) return fail("cannot flush: " + ErrnoText(errno), true);
    std::string syncError;
    // The data must reach the disk before the rename. Otherwise a crash could leave the new name
    // pointing at incomplete contents.
    if (std::fflush(file) != 0 || ::fsync(fd) != 0) syncError = "flushing to disk failed: " + ErrnoText(errno);
    else if (Faulted(fault, WriteStep::Sync, path)) syncError = "flushing to disk failed (simulated failure)";
    // fclose runs even after a failed flush, so the descriptor is released; the earlier error is
    // the one reported.
    if (std::fclose(file) != 0 && syncError.empty()) syncError = "closing the temporary file failed: " + ErrnoText(errno);
    if (!syncError.empty()) return fail(syncError, false);

    if (Faulted(fault, WriteStep::Rename, path)) return fail("rename failed (simulated failure)", false);
    // rename swaps the target in one step, so another reader sees either the whole old file or the
    // whole new one.
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) return fail("rename failed: " + ErrnoText(errno), false);
    SyncFolder(folder);
    return true;
}

// Keeps no state between calls, so a single shared instance is enough.
class PosixFiles final : public FileSystem {
public:
    // The limit is checked against the reported size first, then against the bytes really read,
    // because a file can grow or report size 0 and still have contents. Failed reads return empty
    // data.
    ReadResult ReadWhole(const std::string& path, std::size_t maxBytes) override {
        ReadResult result;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // errno is saved at once, since building the message may allocate memory and change
            // it.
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
        // Opening a folder for reading succeeds on POSIX, so it has to be refused here.
        if (S_ISDIR(info.st_mode)) {
            result.status = ReadStatus::Failed;
            result.error = path + " is a folder, not a file";
            ::close(fd);
            return result;
        }
        // The sign test comes first so that the cast to an unsigned type cannot turn a negative
        // size into a huge one.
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
            // The check runs after each block, so data exceeds the limit by at most one buffer
            // before it is dropped.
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

    bool ReplaceAtomically(const std::string& path, std::string_view data, const FaultCheck& fault,
                           std::string& error) override {
        return Replace(path, data, fault, error);
    }

    // A file that is already gone counts as a failure too, with the reason in error.
    bool Remove(const std::string& path, std::string& error) override {
        if (::unlink(path.c_str()) == 0) return true;
        error = "cannot remove " + path + ": " + ErrnoText(errno);
        return false;
    }

    bool Exists(const std::string& path) override {
        struct stat info {};
        // lstat looks at the link itself, so a link whose target is gone still exists here.
        return ::lstat(path.c_str(), &info) == 0;
    }

    // The list is emptied first, so a folder that cannot be opened leaves no old entries behind.
    // Entries come in the order readdir gives them, unsorted.
    bool List(const std::string& folder, std::vector<FileEntry>& out) override {
        out.clear();
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) return false;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            FileEntry e;
            e.name = std::string(name);
            const std::string full = folder + "/" + e.name;
            struct stat info {};
            // If the entry vanished after readdir returned it, it is still listed, as not regular
            // and with time 0.
            if (::lstat(full.c_str(), &info) == 0) {
                e.regularFile = S_ISREG(info.st_mode);
                e.modified = static_cast<std::int64_t>(info.st_mtime);
            }
            out.push_back(std::move(e));
        }
        ::closedir(dir);
        return true;
    }

    std::int64_t Now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

// Not owned; null selects the POSIX files.
FileSystem* g_installed = nullptr;

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/a.txt" the substr below would give an empty string, which names no folder.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

FileSystem& PosixFileSystem() {
    // Built on the first call, so it also works while other static objects are still being set up.
    static PosixFiles files;
    return files;
}

FileSystem& Files() { return g_installed ? *g_installed : PosixFileSystem(); }

void InstallFileSystem(FileSystem* files) { g_installed = files; }

}  // namespace engine
