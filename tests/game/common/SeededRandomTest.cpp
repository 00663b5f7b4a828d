/*
 * Checks that a seeded generator is repeatable, keeps its draws in range and rejects a negative
 * limit. Most tests compare whole sequences from Draws, which builds a new generator on each call,
 * so no state passes from one sequence to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Errors.h"
#include "game/common/SeededRandom.h"

namespace clackway {
namespace {

std::vector<std::int32_t> Draws(std::int32_t seed, std::int32_t maxValue, int count) {
    SeededRandom random(seed);
    std::vector<std::int32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.Next(maxValue));
    return draws;
}

TEST(SeededRandomTest, SameSeedGivesSameSequence) {
    for (std::int32_t seed : {0, 1, 2, 42, -42, 161803398, 2147483647, INT32_MIN}) {
        EXPECT_EQ(Draws(seed, 1000, 200), Draws(seed, 1000, 200)) << "seed " << seed;
    }
}

TEST(SeededRandomTest, NegativeSeedMirrorsPositiveAndMinimumMirrorsMaximum) {
    EXPECT_EQ(Draws(-7, 1000, 100), Draws(7, 1000, 100));
    // The smallest 32-bit integer has no positive counterpart in that type, so it shares the
    // sequence of the largest.
    EXPECT_EQ(Draws(INT32_MIN, 1000, 100), Draws(INT32_MAX, 1000, 100));
}

// Seeds above MSEED leave a negative value in the table; the passes must wrap as 32-bit integers
// (UBSan checks there is no signed overflow) and still give draws inside the range.
TEST(SeededRandomTest, DrawsStayInRangeForLargeSeeds) {
    for (std::int32_t seed : {161803399, 2000000000, INT32_MAX, INT32_MIN}) {
        SeededRandom random(seed);
        for (int i = 0; i < 1000; ++i) {
            const auto raw = random.InternalSample();
            ASSERT_GE(raw, 0);
            ASSERT_LT(raw, SeededRandom::MBIG);
            const auto draw = random.Next(7);
            ASSERT_GE(draw, 0);
            ASSERT_LT(draw, 7);
        }
    }
}

TEST(SeededRandomTest, NextOfZeroIsZeroAndNegativeThrows) {
    SeededRandom random(3);
    EXPECT_EQ(random.Next(0), 0);
    try {
        // If Next returns, FAIL reports it; an exception of another type passes the catch and
        // fails the test as well.
        random.Next(-1);
        FAIL() << "expected ArgumentOutOfRangeError";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.paramName(), "maxValue");
    }
}

TEST(SeededRandomTest, DifferentSeedsDiffer) {
    // Ten draws from a range of a million make an accidental match of both sequences very
    // unlikely.
    EXPECT_NE(Draws(1, 1000000, 10), Draws(2, 1000000, 10));
}

}  // namespace
}  // namespace clackway
