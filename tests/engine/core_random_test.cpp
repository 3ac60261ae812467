// The engine's portable draws: the same numbers from the same seed with any
// standard library, and with the desktop's (libstdc++) the numbers its own
// distributions give, so that seeded runs on the desktop keep their course.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

struct Drawn {
    uint32_t count;
    std::vector<uint32_t> first;  // the first three draws of one generator, in turn
};

}  // namespace

TEST(PortableRandom, BelowGivesTheSameNumbersWithEveryLibrary) {
    // One generator seeded 2024, drawn in this order (the numbers libstdc++'s
    // uniform_int_distribution gives).
    const std::vector<Drawn> table = {
        {1, {0, 0, 0}},
        {3, {2, 0, 1}},
        {10, {0, 8, 2}},
        {81, {79, 8, 3}},
        {1u << 24, {12201064, 13349984, 11398449}},
        {2147483647u, {1437858543, 1017575890, 1576280829}},
        {4000000000u, {1793183312, 134533075, 76427801}},
    };
    std::mt19937 g(2024);
    for (const Drawn& row : table)
        for (uint32_t expected : row.first)
            EXPECT_EQ(Random::Below(g, row.count), expected) << "count " << row.count;
    // Then floats from the same generator.
    for (float expected : {-11.7613811f, 8.08314705f, 13.3348274f})
        EXPECT_FLOAT_EQ(Random::Uniform(g, -16, 16), expected);
}

TEST(PortableRandom, BelowStaysInRangeAndReachesEveryValue) {
    std::mt19937 g(7);
    for (uint32_t count : {1u, 2u, 7u, 1000u}) {
        std::vector<int> seen(count, 0);
        for (int i = 0; i < 20000; ++i) {
            const uint32_t v = Random::Below(g, count);
            ASSERT_LT(v, count);
            ++seen[v];
        }
        for (uint32_t v = 0; v < count; ++v) EXPECT_GT(seen[v], 0) << v << " of " << count;
    }
}

#ifdef __GLIBCXX__
// The desktop's seeded runs (bots, monkeys, the games' random choices) draw
// as they did through the standard distributions.
TEST(PortableRandom, MatchesTheDesktopLibrarysDistributions) {
    std::mt19937 a(99), b(99);
    for (int i = 0; i < 5000; ++i) {
        const uint32_t count = 1 + static_cast<uint32_t>(i * 7919 % 100000);
        std::uniform_int_distribution<uint32_t> d(0, count - 1);
        ASSERT_EQ(Random::Below(a, count), d(b)) << "draw " << i;
        std::uniform_real_distribution<float> f(0.6f, 2.2f);
        ASSERT_EQ(Random::Uniform(a, 0.6f, 2.2f), f(b)) << "draw " << i;
    }
}
#endif
