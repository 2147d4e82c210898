/*
 * Steps a 64-bit state once per draw and scrambles the value from before the step into the output
 * that the ranged draws scale.
 */
#include "engine/random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    // The reference seeding: step once from zero, add the seed, step again.
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // When rot is 0 the mask makes the left shift 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Next(int n) {
    const std::uint32_t r = NextU32();
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(r) * static_cast<std::uint32_t>(n)) >> 32u);
}

int Random::Next(int a, int b) {
    const std::uint32_t r = NextU32();
    if (b <= a) return a;
    // Widened first, since b - a can overflow an int: a = -2, b = 4 and r = 0x80000000 give -2 + 3
    // = 1.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a));
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>((r * span) >> 32u));
}

}  // namespace engine
