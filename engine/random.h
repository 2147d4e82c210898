// The game's one pseudo-random generator: PCG32 (O'Neill's permuted
// congruential generator, "XSH RR" output, 64-bit state) on the fixed stream
// 54 (increment 109), seeded as the reference pcg32_srandom does, so seed 42
// gives the reference demo's numbers (0xa15c02b7, 0x7b47f409, ...). Integer
// draws are reduced by multiply-and-shift. Only 32/64-bit unsigned
// arithmetic is used, so the same seed gives the same numbers on every
// platform and compiler; no standard-library distribution is involved.
//
// Every draw, even over an empty range, advances the generator by exactly one
// step, so how many numbers a day has drawn never depends on the values drawn.
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    // Restarts the sequence: the same seed, the same numbers.
    void Seed(std::uint64_t seed);

    // The next raw 32-bit value.
    std::uint32_t NextU32();
    // An integer in [0, n); 0 when n <= 0 (a draw is still made).
    int Next(int n);
    // An integer in [a, b); a when b <= a (a draw is still made).
    int Next(int a, int b);

    // The whole generator state, for scene hashes and tests.
    std::uint64_t state() const { return state_; }

private:
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
    static constexpr std::uint64_t kIncrement = (54u << 1u) | 1u;
    std::uint64_t state_ = 0;
};

}  // namespace engine
