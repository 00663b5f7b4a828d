/*
 * Checks how LevelMastersVO maps an ever-growing level index onto a finite set of levels, and how
 * it guards access to its list. The first pass follows the authored order; after it come cycles of
 * count - 1 plays, each a repeatable shuffle that leaves out position 0. The static mapping is
 * tested on bare numbers first, then once more through GetClampedLevel on a real set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/levels/LevelMastersVO.h"

namespace clackway {
namespace {

TEST(ClampToRandomIndexTest, SetOfOneAlwaysGivesTheOnlyLevel) {
    for (int index : {0, 1, 2, 5, 57, 1000000}) EXPECT_EQ(LevelMastersVO::ClampToRandomIndex(1, index), 0) << index;
}

TEST(ClampToRandomIndexTest, SetOfTwoPlaysTheSecondLevelForever) {
    EXPECT_EQ(LevelMastersVO::ClampToRandomIndex(2, 0), 0);
    // A cycle is count - 1 = 1 play long here, so each index after the first pass lands on
    // position 1.
    for (int index = 1; index < 40; ++index) EXPECT_EQ(LevelMastersVO::ClampToRandomIndex(2, index), 1) << index;
}

struct CycleTable {
    int count;
    std::vector<int> positions;  // for indexes 0, 1, 2, ...
};

TEST(ClampToRandomIndexTest, AuthoredOrderThenSeededCycles) {
    // Exact positions are compared, so a change to the seeding or the shuffle fails here even if
    // it still yields valid permutations.
    const CycleTable tables[] = {
        {5, {0, 1, 2, 3, 4, /* seed 1 */ 1, 3, 4, 2, /* seed 2 */ 1, 3, 2, 4, /* seed 3 */ 1, 4, 3, 2}},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,  //
              1, 6, 8, 9, 7, 5, 4, 2, 3,     //
              1, 9, 3, 5, 7, 6, 2, 4, 8}},
    };
    for (const auto& table : tables) {
        for (int index = 0; index < static_cast<int>(table.positions.size()); ++index) {
            EXPECT_EQ(LevelMastersVO::ClampToRandomIndex(table.count, index),
                      table.positions[static_cast<std::size_t>(index)])
                << "count " << table.count << " index " << index;
        }
    }
}

TEST(ClampToRandomIndexTest, EveryCycleVisitsEachLevelButTheFirstOnce) {
    for (int count : {3, 4, 7, 12}) {
        for (int cycle = 0; cycle < 5; ++cycle) {
            std::vector<int> seen;
            for (int r = 0; r < count - 1; ++r) {
                // With count 4, cycle 2 and r 1 the index is 4 + 2 * 3 + 1 = 11.
                seen.push_back(LevelMastersVO::ClampToRandomIndex(count, count + cycle * (count - 1) + r));
            }
            // Has to come before the sort, which would bring 1 to the front whatever the play
            // order was.
            EXPECT_EQ(seen.front(), 1);
            std::ranges::sort(seen);
            for (int i = 0; i < count - 1; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i + 1) << count;
        }
    }
}

LevelMasterVO Level(float x) {
    // The x coordinate acts as the level's identity, so a test can tell which master it got back.
    const std::vector<glm::vec3> points{{x, 0, 0}, {x, 0, 4}};
    return LevelMasterVO(points, "Stages/Stage01", 2.0f);
}

TEST(LevelMastersVOTest, ListAccessAndClampedLevel) {
    std::vector<LevelMasterVO> masters;
    for (int i = 0; i < 5; ++i) masters.push_back(Level(static_cast<float>(i)));
    const LevelMastersVO set(std::move(masters));

    EXPECT_EQ(set.Count(), 5);
    float expectedX = 0;
    for (const LevelMasterVO& master : set) EXPECT_EQ(master.startPoint().x, expectedX++);
    EXPECT_EQ(set[3].startPoint().x, 3.0f);
    EXPECT_EQ(set.GetClampedLevel(2).startPoint().x, 2.0f);
    EXPECT_EQ(set.GetClampedLevel(6).startPoint().x, 3.0f);  // second of the seed-1 cycle
    EXPECT_THROW(set[5], engine::ArgumentOutOfRangeError);
    EXPECT_THROW(set[-1], engine::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace clackway
