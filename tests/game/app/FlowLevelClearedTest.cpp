// A level played through the real scenes: steered to the goal, toppled, the result saved, the level-cleared
// scene, and the next level loaded from the saved progress.
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "game/flow/EnableClaimButtonVO.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/StartLevelSignal.h"
#include "game/flow/StartNextLevelSignal.h"
#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/CoinBalanceVO.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/scenes/LevelClearedScene.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

constexpr std::int32_t START_BALANCE = 10;

// Left by "TAP TO NEXT", or by a watched claim advert that multiplies the level's coins.
class FlowLevelClearedTest : public ::testing::TestWithParam<bool> {};

TEST_P(FlowLevelClearedTest, ClearingALevelSavesProgressCoinsAndKeysThenLoadsTheNextLevel) {
    const bool claim = GetParam();
    GameHarness game(claim ? "FlowLevelClearedClaim" : "FlowLevelCleared");
    // Level-step mode: level 2 grants no skin, so the result scene offers its claim button.
    game.remoteConfig().skinPointOverride = false;
    LevelProgressSaveData::Instance().Update(0);
    LevelProgressSaveData::Instance().Save();
    CoinBalanceSaveData::Instance().Update(CoinBalanceVO(START_BALANCE));
    CoinBalanceSaveData::Instance().Save();

    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_EQ(game.level()->number(), 2);
    EXPECT_EQ(game.gameContainer()->Resolve<CoinBalanceVO>(), START_BALANCE);
    const std::uint64_t firstScene = game.gameSceneId();

    ASSERT_TRUE(game.ClearLevel()) << game.DescribeScenes();
    EXPECT_EQ(game.signals<StartLevelSignal>().count(), 1u);
    const std::size_t coins = game.signals<GetCoinSignal>().count();
    EXPECT_GT(coins, 0u) << "level 2 has coins on its route";
    EXPECT_EQ(game.signals<GetKeySignal>().count(), 1u) << "level 2 is a key level";
    ASSERT_EQ(game.signals<LevelClearedSignal>().count(), 1u);
    const LevelClearedSignal& cleared = game.signals<LevelClearedSignal>().last();
    // Level-step mode: each toppling domino also pays a coin, so the clear holds at least the picked-up ones.
    EXPECT_GE(static_cast<std::int32_t>(cleared.coin()), START_BALANCE + static_cast<std::int32_t>(coins));
    EXPECT_EQ(cleared.totalKeyCount(), 1);

    // The save handlers ran inside the signal and wrote every record, before any result scene.
    EXPECT_EQ(game.StoredArraySize("LevelProgress", "_evaluations"), 2u);
    EXPECT_EQ(game.StoredNumber("CoinBalance", "_balance"), static_cast<std::int32_t>(cleared.coin()));
    EXPECT_EQ(game.StoredNumber("Skin", "_keyCount"), 1);
    EXPECT_TRUE(game.SceneOpen(LevelClearedSceneLoader::SCENE_NAME));
    EXPECT_NE(game.sceneContainer(LevelClearedSceneLoader::SCENE_NAME)->TryResolve<EnableClaimButtonVO>(), nullptr);

    const std::int32_t gained = static_cast<std::int32_t>(cleared.coin()) - START_BALANCE;
    EXPECT_EQ(game.sceneContainer(LevelClearedSceneLoader::SCENE_NAME)->Resolve<CoinBalanceVO>(), gained);
    std::int32_t expected = cleared.coin();
    if (claim) {
        ASSERT_TRUE(
            game.TapWhenReady(LevelClearedSceneLoader::SCENE_NAME, LevelClearedSceneObjects::CLAIM_BUTTON, 60 * 15))
            << game.DescribeScenes();
        expected += gained * 4;
    } else {
        ASSERT_TRUE(
            game.TapWhenReady(LevelClearedSceneLoader::SCENE_NAME, LevelClearedSceneObjects::TAP_TO_NEXT_TEXT, 60 * 15))
            << game.DescribeScenes();
    }
    ASSERT_TRUE(game.WaitForNewGameScene(firstScene)) << game.DescribeScenes();
    EXPECT_EQ(game.level()->number(), 3);
    EXPECT_EQ(game.OpenScenes(), std::vector<std::string>{"Game"});
    ASSERT_EQ(game.signals<StartNextLevelSignal>().count(), 1u);
    EXPECT_EQ(game.signals<StartNextLevelSignal>().last().coin(), expected);
    EXPECT_EQ(game.StoredNumber("CoinBalance", "_balance"), expected);
    EXPECT_FALSE(game.signals<LoadLevelSignal>().last().level().has_value());
    // The next level starts from the saved balance.
    EXPECT_EQ(game.gameContainer()->Resolve<CoinBalanceVO>(), expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, FlowLevelClearedTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ClaimWatched" : "TapToNext"; });

// With the coin feature off no coin is counted, and the clear must keep the saved balance rather than write
// the account's empty one.
TEST(FlowLevelClearedCoinsOffTest, ClearingKeepsTheSavedBalance) {
    GameHarness game("FlowLevelClearedCoinsOff");
    game.remoteConfig().coinOverride = false;
    LevelProgressSaveData::Instance().Update(0);
    LevelProgressSaveData::Instance().Save();
    CoinBalanceSaveData::Instance().Update(CoinBalanceVO(START_BALANCE));
    CoinBalanceSaveData::Instance().Save();

    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_EQ(game.level()->number(), 2);
    ASSERT_TRUE(game.ClearLevel()) << game.DescribeScenes();
    ASSERT_EQ(game.signals<LevelClearedSignal>().count(), 1u);
    EXPECT_EQ(game.signals<LevelClearedSignal>().last().coin(), START_BALANCE);
    EXPECT_EQ(game.StoredNumber("CoinBalance", "_balance"), START_BALANCE);
    EXPECT_EQ(game.sceneContainer(LevelClearedSceneLoader::SCENE_NAME)->Resolve<CoinBalanceVO>(), 0);
}

}  // namespace
}  // namespace clackway::testing
