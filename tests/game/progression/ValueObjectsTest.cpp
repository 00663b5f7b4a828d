/*
 * Pins down how four small number wrappers behave: what range each takes, what its default is, and
 * how it converts to and from the plain number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Errors.h"
#include "game/levels/LevelEvaluationVO.h"
#include "game/player/FixedUpdateTimestepVO.h"
#include "game/progression/CoinBalanceVO.h"
#include "game/progression/SkinPointDiffVO.h"

namespace clackway {
namespace {

TEST(CoinBalanceVOTest, AcceptsZeroAndPositiveAndConvertsBothWays) {
    for (const std::int32_t value : {0, 1, 500, std::numeric_limits<std::int32_t>::max()}) {
        const CoinBalanceVO coins = value;
        const std::int32_t back = coins;
        EXPECT_EQ(back, value);
        EXPECT_EQ(coins.ToString(), std::to_string(value));
    }
    EXPECT_EQ(CoinBalanceVO().value(), 0);
}

// The loop uses copy-initialisation, which needs a non-explicit constructor, so the range check
// has to hold on that path as well.
TEST(CoinBalanceVOTest, NegativeIsOutOfRangeNamingValueAlsoThroughImplicitConversion) {
    for (const std::int32_t value : {-1, std::numeric_limits<std::int32_t>::min()}) {
        try {
            const CoinBalanceVO coins = value;
            FAIL() << "accepted " << coins.value();
        } catch (const engine::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.paramName(), "value");
        }
    }
    const CoinBalanceVO price = 500;
    const CoinBalanceVO balance = 300;
    // 300 - 500 is -200, so overspending must surface as the range error and not as a negative
    // balance.
    EXPECT_THROW((void)CoinBalanceVO(balance - price), engine::ArgumentOutOfRangeError);
}

TEST(SkinPointDiffVOTest, HoldsAnyIntegerWithItsTextForm) {
    for (const std::int32_t value : {-7, 0, 3}) {
        const SkinPointDiffVO diff = value;
        EXPECT_EQ(static_cast<std::int32_t>(diff), value);
        EXPECT_EQ(diff.ToString(), std::to_string(value));
    }
}

TEST(LevelEvaluationVOTest, AcceptsZeroToThreeOnly) {
    EXPECT_EQ(LevelEvaluationVO().evaluation(), 0);
    for (const std::int32_t value : {0, 1, 2, 3}) EXPECT_EQ(LevelEvaluationVO(value).evaluation(), value);
    for (const std::int32_t value : {-1, 4}) {
        // The (void) cast matters: without it the next statement would declare a
        // default-constructed variable named value, and nothing would throw.
        try {
            (void)LevelEvaluationVO(value);
            FAIL() << "accepted " << value;
        } catch (const engine::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.paramName(), "evaluation");
        }
    }
}

TEST(FixedUpdateTimestepVOTest, DefaultsToTwoHundredthsAndConvertsToFloat) {
    EXPECT_FLOAT_EQ(FixedUpdateTimestepVO().value(), 0.02f);
    // Assigning to a plain float goes through the implicit conversion, where the line above reads
    // value() directly.
    const float step = FixedUpdateTimestepVO(0.01f);
    EXPECT_FLOAT_EQ(step, 0.01f);
}

}  // namespace
}  // namespace clackway
