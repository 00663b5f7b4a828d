/*
 * Checks how a box is grown from points or from other boxes, starting from the all-zero box. That
 * box stands for "nothing yet", so the first element away from it replaces it and later ones are
 * enclosed. The result therefore depends on the order of the input.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <ranges>
#include <vector>

#include "game/common/Vector3Extensions.h"

namespace clackway {
namespace {

struct BoundsCase {
    const char* name;
    std::vector<glm::vec3> points;
    glm::vec3 center;
    glm::vec3 extents;
};

TEST(Vector3ExtensionsTest, GrowsFromTheAllZeroBoxInOrder) {
    // In the fifth case the two origins leave the box empty, (2,0,0) replaces it, and (0,4,0) is
    // then enclosed: x spans 0 to 2 and y 0 to 4, so centre and extents are both (1,2,0).
    const BoundsCase cases[] = {
        {"empty", {}, {0, 0, 0}, {0, 0, 0}},
        {"one point", {{1, 2, 3}}, {1, 2, 3}, {0, 0, 0}},
        {"away then origin", {{2, 0, 0}, {0, 0, 0}}, {1, 0, 0}, {1, 0, 0}},
        // The origin first leaves the box all-zero, so the next point replaces it.
        {"origin then away", {{0, 0, 0}, {2, 0, 0}}, {2, 0, 0}, {0, 0, 0}},
        {"origin twice then two", {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 4, 0}}, {1, 2, 0}, {1, 2, 0}},
        // Within approximate vector equality of the origin counts as the all-zero box too.
        {"near origin then away", {{1e-6f, 0, 0}, {2, 0, 0}}, {2, 0, 0}, {0, 0, 0}},
        {"negative corner", {{-1, -1, -1}, {3, 1, 5}}, {1, 0, 2}, {2, 1, 3}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Bounds box = Vector3Extensions::GetBounds(c.points);
        EXPECT_EQ(box.center, c.center);
        EXPECT_EQ(box.extents, c.extents);
    }
}

TEST(Vector3ExtensionsTest, AcceptsALazilyMappedSequence) {
    const std::vector<glm::vec3> points{{1, 0, 0}, {3, 0, 0}};
    int mapped = 0;
    auto shifted = points | std::views::transform([&mapped](glm::vec3 p) {
                       ++mapped;
                       return p + glm::vec3(0, 0, 2);
                   });
    const engine::Bounds box = Vector3Extensions::GetBounds(shifted);
    // Two calls for two points show that the view is read in a single pass; a second pass would
    // run the mapping again.
    EXPECT_EQ(mapped, 2);
    EXPECT_EQ(box.center, glm::vec3(2, 0, 2));
    EXPECT_EQ(box.extents, glm::vec3(1, 0, 0));
}

TEST(Vector3ExtensionsTest, ABoxElementReplacesOnlyTheAllZeroBox) {
    engine::Bounds box;
    Vector3Extensions::Accumulate(box, engine::Bounds({5, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(box, engine::Bounds({5, 0, 0}, {1, 1, 1}));
    Vector3Extensions::Accumulate(box, engine::Bounds());
    // The all-zero box arriving later counts as a point at the origin, so x grows from 4..6 to
    // 0..6 while y and z stay at -1..1.
    EXPECT_EQ(box.min(), glm::vec3(0, -1, -1));
    EXPECT_EQ(box.max(), glm::vec3(6, 1, 1));
}

}  // namespace
}  // namespace clackway
