/*
 * Covers the two value types that describe a level: LevelMasterVO, which validates a path and
 * derives the start and goal poses from it, and LevelVO, which pairs a master with a progress
 * index. Rotations are checked by turning unit axes and comparing the results, so the tests don't
 * depend on a particular quaternion sign. Rejected arguments are identified by the parameter name
 * the error carries.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "game/levels/LevelVO.h"

namespace clackway {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    // Rotated vectors carry rounding errors, so components are compared with a tolerance instead
    // of exactly.
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(LevelMasterVOTest, CopiesPointsAndDerivesStartAndGoalPoses) {
    std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 3}, {2, 0, 5}, {5, 0, 5}};
    const LevelMasterVO master(points, "Stages/Stage02", 1.5f);
    // Overwrites the caller's vector after construction; the start point below must still be the
    // old one, which shows that the master keeps its own points.
    points[0] = {9, 9, 9};

    ASSERT_EQ(master.linePoints().size(), 4u);
    ExpectNear(master.startPoint(), {0, 0, 0});
    ExpectNear(master.goalPoint(), {5, 0, 5});
    EXPECT_EQ(master.stageTemplate(), "Stages/Stage02");
    EXPECT_EQ(master.goalWidth(), 1.5f);

    // The start faces along the first segment (+z); the goal faces back along the last one (-x).
    ExpectNear(master.startRotation() * glm::vec3(0, 0, 1), {0, 0, 1});
    ExpectNear(master.goalRotation() * glm::vec3(0, 0, 1), {-1, 0, 0});
    // Facing alone leaves the roll open, so this also requires that up stays up.
    ExpectNear(master.goalRotation() * glm::vec3(0, 1, 0), {0, 1, 0});
}

TEST(LevelMasterVOTest, RejectsPathsWithoutASegment) {
    // Both rotations need a direction, and a direction needs two points. With exactly two, the
    // first and the last segment are the same one.
    const std::vector<glm::vec3> one{{0, 0, 0}};
    EXPECT_THROW(LevelMasterVO(one, "Stages/Stage01", 1.0f), engine::ArgumentError);
    EXPECT_THROW(LevelMasterVO({}, "Stages/Stage01", 1.0f), engine::ArgumentError);
}

TEST(LevelMasterVOTest, RejectsAPointOrGoalWidthThatIsNotFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case has a single bad value, so the parameter name expected in the error is
    // unambiguous. The bad point is the last one, which a check of the first point alone would
    // miss.
    const struct {
        glm::vec3 last;
        float goalWidth;
        const char* param;
    } cases[] = {{{0, 0, inf}, 1.0f, "linePoints"},
                 {{nan, 0, 1}, 1.0f, "linePoints"},
                 {{0, 0, 1}, inf, "goalWidth"},
                 {{0, 0, 1}, nan, "goalWidth"}};
    for (const auto& c : cases) {
        const std::vector<glm::vec3> points{{0, 0, 0}, c.last};
        try {
            LevelMasterVO(points, "Stages/Stage01", c.goalWidth);
            // Unlike FAIL, this doesn't return from the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.param;
        } catch (const engine::ArgumentError& error) {
            EXPECT_EQ(error.paramName(), c.param);
        }
    }
}

TEST(LevelVOTest, NumberCountsProgressAndPassesTheMasterThrough) {
    const std::vector<glm::vec3> points{{1, 0, 1}, {1, 0, 2}, {3, 0, 2}};
    const LevelMasterVO master(points, "Stages/Stage03", 2.5f);
    // Indexes start at 0 and numbers at 1. The number follows progress alone: one master serves
    // index 0 as number 1 and index 57 as number 58.
    for (int index : {0, 4, 57}) {
        const LevelVO level(master, index);
        EXPECT_EQ(level.index(), index);
        EXPECT_EQ(level.number(), index + 1);
    }
    const LevelVO level(master, 57);
    EXPECT_EQ(level.number(), 58);
    EXPECT_EQ(level.linePoints().size(), 3u);
    ExpectNear(level.startPoint(), {1, 0, 1});
    ExpectNear(level.goalPoint(), {3, 0, 2});
    EXPECT_EQ(level.goalWidth(), 2.5f);
    EXPECT_EQ(level.master().stageTemplate(), "Stages/Stage03");
    ExpectNear(level.startRotation() * glm::vec3(0, 0, 1), {0, 0, 1});
    // The last segment runs from (1, 0, 2) to (3, 0, 2), along +x, so the goal looks back along
    // -x.
    ExpectNear(level.goalRotation() * glm::vec3(0, 0, 1), {-1, 0, 0});
}

TEST(LevelVOTest, NegativeIndexNamesIndex) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 1}};
    try {
        // The master is valid, so the index is the only argument that can be refused; 0 is the
        // lowest one accepted above.
        LevelVO(LevelMasterVO(points, "Stages/Stage01", 1.0f), -1);
        FAIL() << "expected ArgumentOutOfRangeError";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.paramName(), "index");
    }
}

}  // namespace
}  // namespace clackway
