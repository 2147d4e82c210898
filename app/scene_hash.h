// A fingerprint of a run: every live object's name, tag, active state and
// world transform in creation order, then the game's state that no transform
// shows (the day's account and the saved totals, what the pointer holds, the
// customers' random generator and limits, the grills' cooking states and every
// running timer: customers' patience, the clock, the fryer...). Two runs that end in the
// same state give the same value; replays and the determinism tests compare
// it, and the level 41 replay's value is pinned in a test.
//
// To cover state of your own (the customers' random generator, the clock of
// the day...), write a function that feeds it to a HashSink and add a row to
// kGameState in scene_hash.cpp. Feed only what decides play, in a fixed order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace app {

// What the state parts feed: bytes folded into a 64-bit FNV-1a hash.
class HashSink {
public:
    void Bytes(const void* data, std::size_t n);
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    void Bool(bool b) { Int(b ? 1 : 0); }
    void Float(float f);  // -0 and +0 count as the same value
    void Text(const std::string& s);
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

std::uint64_t SceneHash(const engine::World& world);
std::string SceneHashText(std::uint64_t hash);  // 16 hex digits

}  // namespace app
