/*
 * Pins down the numeric rules of the math helpers, Bounds and Random: tolerances, rotation steps,
 * rounding, box growth and range ends. The table tests put the expected result beside its input,
 * with several inputs just either side of a limit. Random keeps one static state that each draw
 * advances, so the checks on exact draws first seed, set or restore it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace {

namespace math = engine::math;

TEST(MathTest, ApproximatelyUsesRelativeAndTinyAbsoluteTolerance) {
    // At 1.0 the tolerance is about 1e-6, so a gap of 5e-7 passes and 2e-6 fails. At 1000 it has
    // grown to about 1e-3, which admits 0.0005.
    EXPECT_TRUE(math::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(math::Approximately(1.0f, 1.0f + 2e-6f));
    EXPECT_TRUE(math::Approximately(1000.0f, 1000.0005f));
    EXPECT_TRUE(math::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(math::Approximately(0.0f, 1e-40f));  // 1e-40 is far above 8 x the smallest float
    EXPECT_TRUE(math::Approximately(0.0f, 5 * std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(math::VectorEquals(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.000005f)));
    EXPECT_FALSE(math::VectorEquals(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.0001f)));
}

TEST(MathTest, ApproximatelyFollowsItsFormulaAtTheBoundary) {
    // |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float), strictly.
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance at 100 is about 1e-4: a gap of 0.00009 is inside it and 0.00011 outside. Near
    // zero the relative part vanishes and the absolute floor decides, where 7 steps pass and 8
    // fail.
    const Case cases[] = {
        {0.0f, 7 * tiny, true},         {0.0f, 8 * tiny, false},      {-7 * tiny, 0.0f, true},
        {100.0f, 100.00009f, true},     {100.0f, 100.00011f, false},  {-100.0f, -100.00009f, true},
        {-100.0f, 100.0f, false},       {1e30f, 1.0000009e30f, true}, {1e30f, 1.0000011e30f, false},
        {1e-30f, 1.0000009e-30f, true}, {1e-30f, 1.000002e-30f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math::Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;
        // The arguments are swapped to show that the result doesn't depend on their order.
        EXPECT_EQ(math::Approximately(c.b, c.a), c.expected) << c.b << " " << c.a;
    }
    // The vector rule is on the squared length: 1e-5 apart along one axis is at the edge, a diagonal of it is not.
    EXPECT_TRUE(math::VectorEquals(glm::vec3(0.0f), glm::vec3(0.99e-5f, 0, 0)));
    EXPECT_FALSE(math::VectorEquals(glm::vec3(0.0f), glm::vec3(1.01e-5f, 0, 0)));
    // Each axis alone is under 1e-5, but the squared length is 2 * 0.64e-10 = 1.28e-10, above the
    // 1e-10 limit.
    EXPECT_FALSE(math::VectorEquals(glm::vec3(0.0f), glm::vec3(0.8e-5f, 0.8e-5f, 0)));
}

TEST(MathTest, SignedAngle2DIsCounterClockwisePositive) {
    struct Case {
        glm::vec2 from, to;
        float expected;
    };
    // The slightly positive y in the third case keeps the angle on the +180 side; its true value
    // is about 179.994, inside the 0.01 tolerance. A zero vector has no direction and gives 0.
    const Case cases[] = {{{1, 0}, {0, 1}, 90},  {{1, 0}, {0, -1}, -90}, {{1, 0}, {-1, 0.0001f}, 180},
                          {{0, 1}, {1, 1}, -45}, {{1, 0}, {1, 0}, 0},    {{0, 0}, {1, 0}, 0}};
    for (const Case& c : cases) EXPECT_NEAR(math::SignedAngle2D(c.from, c.to), c.expected, 0.01f);
}

TEST(MathTest, RotateTowardsNeverOvershoots) {
    const glm::quat from(1, 0, 0, 0);
    const glm::quat to = math::Euler(0, 90, 0);
    EXPECT_NEAR(math::Angle(from, math::RotateTowards(from, to, 30.0f)), 30.0f, 1e-3f);
    // A step larger than the remaining 90 degrees returns the target itself, and a zero step
    // returns the start, so exact comparison works for both.
    EXPECT_EQ(math::RotateTowards(from, to, 200.0f), to);
    EXPECT_EQ(math::RotateTowards(from, to, 0.0f), from);
    // The same target written as the negated quaternion: still the short way, and steps land on it exactly.
    glm::quat q = from;
    // Twelve steps of 7 degrees reach 84 and the thirteenth is cut short at 90. The remaining
    // steps check that the rotation then stays on the target.
    for (int i = 0; i < 20; ++i) {
        const float before = math::Angle(q, to);
        q = math::RotateTowards(q, -to, 7.0f);
        EXPECT_LE(math::Angle(q, to), before) << i;
        EXPECT_NEAR(math::Angle(from, q), std::min(7.0f * static_cast<float>(i + 1), 90.0f), 1e-2f) << i;
    }
    EXPECT_LT(math::Angle(q, to), 1e-3f);
}

TEST(MathTest, RoundToEvenSendsHalvesToTheEvenNeighbour) {
    const std::pair<float, float> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2},   {-0.5f, 0}, {-1.5f, -2},
                                             {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {3.0f, 3}};
    for (auto [in, out] : cases) EXPECT_EQ(math::RoundToEven(in), out) << in;
    // -3.5 lies halfway between -3 and -4 and goes to the even -4. Values beyond the int range
    // saturate at its ends, and NaN becomes 0.
    EXPECT_EQ(math::RoundToInt(-3.5f), -4);
    EXPECT_EQ(math::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(math::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(math::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathTest, BoundsEncapsulateGrowsToContain) {
    // Bounds is given as centre and half size, so this box spans -1 to 1 on each axis. Taking in x
    // = 3 stretches it to -1..3, which moves the centre to 1 and makes the size 4.
    engine::Bounds b{{0, 0, 0}, {1, 1, 1}};
    b.Encapsulate(glm::vec3(3, 0, 0));
    EXPECT_EQ(b.min(), glm::vec3(-1, -1, -1));
    EXPECT_EQ(b.max(), glm::vec3(3, 1, 1));
    EXPECT_EQ(b.center, glm::vec3(1, 0, 0));
    EXPECT_EQ(b.size(), glm::vec3(4, 2, 2));
    b.Encapsulate(engine::Bounds{{0, 5, 0}, {0.5f, 0.5f, 0.5f}});
    EXPECT_EQ(b.max().y, 5.5f);
    EXPECT_TRUE(b.Contains({3, 5.5f, 1}));
    EXPECT_FALSE(b.Contains({3.1f, 0, 0}));
}

TEST(MathTest, RandomIsDeterministicAndRangesHaveTheRightEnds) {
    engine::Random::InitState(42);
    const int first = engine::Random::Range(0, 1000);
    engine::Random::InitState(42);
    EXPECT_EQ(engine::Random::Range(0, 1000), first);

    // The int range excludes its upper end: -2 to 3 can give -2, -1, 0, 1 and 2. The 2000 draws
    // are enough for all five to turn up, which the set size confirms.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        seen.insert(v);
        const float f = engine::Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty int range returns its lower end.
    EXPECT_EQ(engine::Random::Range(7, 7), 7);
    // The float range reaches both ends exactly: states whose next draw is the lowest and the highest.
    engine::Random::setState({0, 5, 6, 0});
    EXPECT_EQ(engine::Random::Range(1.5f, 2.25f), 1.5f);
    engine::Random::setState({0, 5, 6, 0x7FFFF0u});
    EXPECT_EQ(engine::Random::Range(1.5f, 2.25f), 2.25f);
    // The draw above has moved the state on, so it is set again to get the same highest draw from
    // value().
    engine::Random::setState({0, 5, 6, 0x7FFFF0u});
    EXPECT_EQ(engine::Random::value(), 1.0f);
    const auto saved = engine::Random::state();
    const float next = engine::Random::value();
    engine::Random::setState(saved);
    EXPECT_EQ(engine::Random::value(), next);
}

}  // namespace
