/*
 * Holds one process-wide callback, replaceable at any time, and passes it each replaced path, or
 * does nothing when none is set.
 */
#include "engine/storage_events.h"

#include <utility>

namespace engine {

namespace {
StorageEvents::Listener& listener() {
    static StorageEvents::Listener l;
    return l;
}
}  // namespace

void StorageEvents::SetReplacedListener(Listener l) { listener() = std::move(l); }

void StorageEvents::Replaced(const std::string& path) {
    if (listener()) listener()(path);
}

}  // namespace engine
