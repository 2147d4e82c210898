// A fingerprint of the scene: every live object's name, tag, active state and
// world transform, in creation order. Two runs that end in the same scene give
// the same value; replays and the determinism tests compare it.
#pragma once
#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace app {

std::uint64_t SceneHash(const engine::World& world);
std::string SceneHashText(std::uint64_t hash);  // 16 hex digits

}  // namespace app
