/*
 * Checks a cubic Bezier at single parameters and the function that samples it into a vector of
 * points.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/line/Bezier.h"

using namespace engine::line;

namespace {
// Arguments go anchor, control, anchor, control, so the second control follows its own anchor.
const glm::vec3 A1{0, 0, 0}, C1{0, 1, 0}, A2{1, 0, 0}, C2{1, 1, 0};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
}  // namespace

// At 0.5 both controls have height 1 and weight 3/8, which gives y = 0.75.
TEST(Bezier, RunsFromTheFirstAnchorToTheSecondBentTowardTheControls) {
    ExpectNear(CubicBezier(A1, C1, A2, C2, 0.0f), A1);
    ExpectNear(CubicBezier(A1, C1, A2, C2, 1.0f), A2);
    // 1/8 a1 + 3/8 c1 + 3/8 c2 + 1/8 a2
    ExpectNear(CubicBezier(A1, C1, A2, C2, 0.5f), {0.5f, 0.75f, 0.0f});
    // Not symmetric controls: the quarter point leans toward the first control.
    ExpectNear(CubicBezier(A1, C1, A2, C2, 0.25f), {0.15625f, 0.5625f, 0.0f});
}

TEST(Bezier, MakeCurveSamplesEvenlySpacedParametersIntoEveryElement) {
    // Filled with 9 so that an element left unwritten would show. Five points make four steps,
    // hence the division by 4.
    std::vector<glm::vec3> points(5, glm::vec3(9.0f));
    MakeCurve(points, A1, C1, A2, C2);
    for (std::size_t i = 0; i < points.size(); ++i)
        ExpectNear(points[i], CubicBezier(A1, C1, A2, C2, static_cast<float>(i) / 4.0f));
    EXPECT_EQ(points.front(), A1);
    EXPECT_EQ(points.back(), A2);

    // A single point leaves no steps to divide by, and it gets the first anchor.
    std::vector<glm::vec3> one(1, glm::vec3(9.0f));
    MakeCurve(one, A1, C1, A2, C2);
    EXPECT_EQ(one[0], A1);
    std::vector<glm::vec3> none;
    MakeCurve(none, A1, C1, A2, C2);
    EXPECT_TRUE(none.empty());
}
