/*
 * Forwards replaces and removals to the wrapped file system and calls the listener, if one is set,
 * after success; a failed change returns false without notice.
 */
#include "engine/watched_file_system.h"

namespace engine {

bool WatchedFileSystem::ReplaceAtomically(const std::string& path, std::string_view data, const FaultCheck& fault,
                                          std::string& error) {
    if (!inner_.ReplaceAtomically(path, data, fault, error)) return false;
    if (changed_) changed_(path);
    return true;
}

bool WatchedFileSystem::Remove(const std::string& path, std::string& error) {
    if (!inner_.Remove(path, error)) return false;
    if (changed_) changed_(path);
    return true;
}

}  // namespace engine
