// A list of callbacks that subscribers add and remove. Raising is re-entrant and
// a callback may add or remove subscribers (itself included) while it runs:
// removed entries are skipped at once, added ones are called from the next raise.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handle = std::uint64_t;
    using Callback = std::function<void(Args...)>;

    Handle Add(Callback fn) {
        Handle id = next_++;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), true}));
        return id;
    }

    void Remove(Handle id) {
        for (auto& e : entries_)
            if (e->id == id) e->live = false;
        if (depth_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Hold the entry: the list may grow (and move) while the callback runs.
            std::shared_ptr<Entry> e = entries_[i];
            if (e->live) e->fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

    bool Empty() const {
        for (auto& e : entries_)
            if (e->live) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t c = 0;
        for (auto& e : entries_) c += e->live ? 1 : 0;
        return c;
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        if (depth_ == 0) entries_.clear();
    }

private:
    struct Entry {
        Handle id;
        Callback fn;
        bool live;
    };
    void Compact() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->live; });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    Handle next_ = 1;
    int depth_ = 0;
};

}  // namespace engine
