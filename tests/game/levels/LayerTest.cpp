/*
 * Pins the fixed table of layers, its order, names and indices, together with the conversions to
 * string, integer and bit mask and the lookup by index. Lookup has two kinds of failure: one for
 * an unlisted index within 0 to 31, another for an index outside that range.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Errors.h"
#include "game/levels/Layer.h"

namespace clackway {
namespace {

TEST(LayerTest, TableInOrder) {
    struct Row {
        const char* name;
        int index;
    };
    const Row rows[] = {{"Default", 0},    {"TransparentFX", 1},   {"Ignore Raycast", 2}, {"Water", 4},
                        {"UI", 5},         {"PostProcessing", 8},  {"Player", 20},        {"Domino", 21},
                        {"Line", 22},      {"DominoScaffold", 23}, {"Bumper", 25},        {"Background", 30},
                        {"SRDebugger", 31}};
    // Fatal on a mismatch, because the loop below indexes rows by the table's size.
    ASSERT_EQ(Layer::all.size(), std::size(rows));
    for (std::size_t i = 0; i < Layer::all.size(); ++i) {
        EXPECT_EQ(Layer::all[i].name(), rows[i].name);
        EXPECT_EQ(Layer::all[i].index(), rows[i].index);
    }
    // Position and index differ: Bumper is at position 10 but has index 25.
    EXPECT_EQ(Layer::Bumper, Layer::all[10]);
    EXPECT_EQ(Layer::IgnoreRaycast.ToString(), "Ignore Raycast");
}

TEST(LayerTest, ConversionsAndMask) {
    EXPECT_EQ(static_cast<std::string>(Layer::Player), "Player");
    const std::int32_t asInt = Layer::Background;
    EXPECT_EQ(asInt, 30);
    EXPECT_EQ(Layer::Default.mask(), 1u);
    EXPECT_EQ(Layer::Bumper.mask(), 1u << 25);
    // Index 31 lands on the top bit, so the mask has to be unsigned.
    EXPECT_EQ(Layer::SRDebugger.mask(), 0x80000000u);

    const Layer bumper = Layer::FromIndex(25);
    EXPECT_EQ(bumper.name(), "Bumper");
    EXPECT_EQ(bumper.index(), 25);
    for (const Layer& layer : Layer::all) EXPECT_EQ(Layer::FromIndex(layer.index()), layer);
}

TEST(LayerTest, FromIndexRejectsGapsAndOutOfRange) {
    std::set<int> listed;
    for (const Layer& layer : Layer::all) listed.insert(layer.index());
    for (int index = 0; index <= 31; ++index) {
        if (listed.count(index) == 0) {
            EXPECT_THROW(Layer::FromIndex(index), engine::InvalidOperationError) << index;
        }
    }
    // Stated outright because the loop above takes its gaps from the table itself and would skip 3
    // if it were ever listed.
    EXPECT_THROW(Layer::FromIndex(3), engine::InvalidOperationError);
    // -1 and 32 lie just beyond the two ends.
    for (int index : {-1, 32, 1000}) {
        try {
            Layer::FromIndex(index);
            ADD_FAILURE() << "expected ArgumentOutOfRangeError for " << index;
        } catch (const engine::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.paramName(), "index");
        }
    }
}

}  // namespace
}  // namespace clackway
