// Who hears that a file in the data folder was replaced. The browser build
// listens: its data folder lives in memory and is copied into the page's
// persistent storage after every save. Main thread only, like Storage.
#pragma once
#include <functional>
#include <string>

namespace engine {

class StorageEvents {
public:
    using Listener = std::function<void(const std::string& path)>;
    // One listener at a time; nullptr removes it.
    static void SetReplacedListener(Listener listener);
    // Called by Storage::ReplaceFile once `path` holds its new contents.
    static void Replaced(const std::string& path);
};

}  // namespace engine
