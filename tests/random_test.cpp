// The game's generator: pinned numbers, so a day drawn on one machine is the
// same day on every other.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Random, SeedFortyTwoGivesTheReferenceNumbers) {
    engine::Random r(42);
    // The raw 32-bit outputs are fixed in order, so a change to the seeding or to the step shows
    // here before it shifts any ranged draw.
    const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                   0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) EXPECT_EQ(r.NextU32(), e);
}

TEST(Random, RangedDrawsArePinnedForASeed) {
    engine::Random r(7);
    int draws[8];
    for (int& d : draws) d = r.Next(100);
    const int expected[8] = {64, 42, 9, 71, 72, 49, 81, 76};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(draws[i], expected[i]) << "draw " << i;
    engine::Random s(7);
    // The upper bound is excluded, so Next(-1, 1) can answer only -1 or 0.
    EXPECT_EQ(s.Next(-1, 1), 0);
}

TEST(Random, EveryDrawStaysInItsRange) {
    engine::Random r(123);
    for (int i = 0; i < 2000; ++i) {
        const int a = r.Next(4);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 4);
        const int b = r.Next(-1, 1);
        EXPECT_TRUE(b == -1 || b == 0);
        const int c = r.Next(10, 13);
        EXPECT_GE(c, 10);
        EXPECT_LT(c, 13);
    }
}

TEST(Random, AnEmptyRangeAnswersItsLowerBoundAndStillUsesADraw) {
    struct Case {
        int a, b;
        int expected;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{5, 5, 5}, Case{3, 1, 3}}) {
        // Twin generators share a seed. One makes the ranged draw, the other a single raw draw; if
        // their next numbers agree, the empty range used exactly one. A reversed range such as (3,
        // 1) answers its first argument, 3.
        engine::Random used(9), fresh(9);
        EXPECT_EQ(used.Next(c.a, c.b), c.expected);
        fresh.NextU32();
        EXPECT_EQ(used.NextU32(), fresh.NextU32()) << "Next(" << c.a << ", " << c.b << ") made one draw";
    }
    engine::Random used(9), fresh(9);
    EXPECT_EQ(used.Next(0), 0);
    fresh.NextU32();
    // Comparing the states checks the one-argument form without spending another draw.
    EXPECT_EQ(used.state(), fresh.state());
}

TEST(Random, ReseedingRepeatsTheSequence) {
    engine::Random r(2024);
    const int first = r.Next(1000), second = r.Next(1000);
    r.Seed(2024);
    EXPECT_EQ(r.Next(1000), first);
    EXPECT_EQ(r.Next(1000), second);
}

TEST(Random, DrawsAreRoughlyUniform) {
    engine::Random r(1);
    int counts[4] = {};
    // Each of the four values is expected 10000 times, with 5% allowed either way. The seed is
    // fixed, so the result is the same on every run.
    for (int i = 0; i < 40000; ++i) ++counts[r.Next(4)];
    for (int c : counts) {
        EXPECT_GT(c, 9500);
        EXPECT_LT(c, 10500);
    }
}

}  // namespace
