/*
 * Samples the easing function at chosen times and compares it with known values, then checks
 * properties that hold for the whole family of curves. One test walks a table of single points,
 * one loops over the enumerators to check both ends and the clamping of time, and one covers the
 * lookup from name to curve. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::tween::Ease;
using engine::tween::Evaluate;

namespace {
// One sample: normalised time in, eased value out. An in-out curve at 0.25 is often half its In
// curve at 0.5, as with InQuad 0.25 and InOutQuad 0.125, but Back and Elastic do not follow that.
struct Case {
    Ease ease;
    float t;
    float expected;
};

// Reference values of the standard curves.
const Case CASES[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};
}  // namespace

TEST(Ease, MatchesTheStandardCurves) {
    for (const auto& c : CASES) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " t " << c.t;
    }
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsTime) {
    // Relies on Linear being the first enumerator, InOutBounce the last, and no gaps between; a
    // curve added after InOutBounce would be skipped.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_FLOAT_EQ(Evaluate(ease, -0.5f), 0.0f) << e;
        EXPECT_FLOAT_EQ(Evaluate(ease, 2.0f), 1.0f) << e;
        // Continuous at both ends (no jump just inside the range; the circular curves are steepest there).
        EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 0.02f) << e;
        // For a circular curve the gap here is about sqrt(2 * 1e-4) = 0.0141, so the tolerance
        // cannot be much tighter than 0.02.
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.02f) << e;
    }
}

TEST(Ease, ParsesTheCurveNamesAndRejectsOthers) {
    EXPECT_EQ(engine::tween::ParseEase("Linear"), Ease::Linear);
    EXPECT_EQ(engine::tween::ParseEase("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(engine::tween::ParseEase("InOutBounce"), Ease::InOutBounce);
    // Matching is case-sensitive, and an unknown name gives no value rather than a default curve.
    EXPECT_EQ(engine::tween::ParseEase("outquad"), std::nullopt);
    EXPECT_EQ(engine::tween::ParseEase(""), std::nullopt);
}
