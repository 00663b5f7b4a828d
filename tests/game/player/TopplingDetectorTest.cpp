/*
 * Checks the rule that decides from Euler angles whether a pose counts as toppling. The x and z
 * angles are measured as the distance from 0 around the circle and compared with their own
 * thresholds, and reaching either one is enough. The settings are plain values, so the tests need
 * no engine or scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "game/player/TopplingDetector.h"

namespace clackway {
namespace {

TEST(TopplingDetectorSettings, ThresholdBoundsAreIncludedOnBothSides) {
    const TopplingDetector::Settings settings(30.0f, 30.0f);
    struct Case {
        glm::vec3 euler;
        bool toppling;
    };
    // With a threshold of 30, an angle of 330 is 30 degrees from upright and counts, while 331 is
    // only 29 away and does not. The y angle is heading, so 90 and 270 there change nothing.
    const Case cases[] = {
        {{0, 0, 0}, false},   {{29, 0, 0}, false},  {{30, 0, 0}, true},   {{330, 0, 0}, true},
        {{331, 0, 0}, false}, {{359, 0, 0}, false}, {{0, 0, 30}, true},   {{0, 0, 331}, false},
        {{0, 0, 330}, true},  {{0, 90, 0}, false},  {{0, 270, 0}, false}, {{180, 0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings.IsToppling(c.euler), c.toppling) << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
}

// A real tilt of exactly the threshold, read back through a rotation, lands a hair either side of it.
TEST(TopplingDetectorSettings, AThresholdTiltReadBackFromARotationStillCounts) {
    const TopplingDetector::Settings settings(30.0f, 30.0f);
    for (const float heading : {0.0f, 45.0f, 135.0f, 200.0f, 315.0f}) {
        for (const glm::vec3 tilt :
             {glm::vec3(30, 0, 0), glm::vec3(-30, 0, 0), glm::vec3(0, 0, 30), glm::vec3(0, 0, -30)}) {
            const glm::vec3 read = engine::math::ToEuler(engine::math::Euler(tilt + glm::vec3(0, heading, 0)));
            EXPECT_TRUE(settings.IsToppling(read)) << heading << ": " << read.x << ", " << read.z;
        }
        // Limits the tolerance from the other side: whatever slack lets a rounded 30 count must
        // stay below 0.01 degrees.
        const glm::vec3 under = engine::math::ToEuler(engine::math::Euler(29.99f, heading, 0.0f));
        EXPECT_FALSE(settings.IsToppling(under)) << heading << ": " << under.x;
    }
}

TEST(TopplingDetectorSettings, ZeroThresholdTopplesEveryPoseAndValuesAreClamped) {
    // The default thresholds are zero, and since the bound is inclusive even a distance of 0
    // reaches them.
    const TopplingDetector::Settings zero;
    EXPECT_TRUE(zero.IsToppling({0, 0, 0}));
    EXPECT_TRUE(zero.IsToppling({359.9f, 12, 0.1f}));

    // Constructor and setters both clamp to 0..180, so -5 becomes 0 and 500 becomes 180.
    TopplingDetector::Settings s(-5.0f, 500.0f);
    EXPECT_EQ(s.thresholdAbsAngleX(), 0.0f);
    EXPECT_EQ(s.thresholdAbsAngleZ(), 180.0f);
    s.setThresholdAbsAngleX(200.0f);
    s.setThresholdAbsAngleZ(-1.0f);
    EXPECT_EQ(s.thresholdAbsAngleX(), 180.0f);
    EXPECT_EQ(s.thresholdAbsAngleZ(), 0.0f);
    // At 180 only an exactly upside-down x angle counts.
    const TopplingDetector::Settings flat(180.0f, 180.0f);
    EXPECT_FALSE(flat.IsToppling({179, 0, 179}));
    EXPECT_TRUE(flat.IsToppling({180, 0, 0}));
}

}  // namespace
}  // namespace clackway
