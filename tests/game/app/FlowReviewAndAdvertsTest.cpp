// What a cleared level shows besides its result: the review prompt after clearing level 5 (and no other), and
// the interstitial at the moment remote configuration names: before the tap to topple, before the result, or
// when the next level loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/flow/LevelClearedSignal.h"
#include "game/flow/ReadyToToppleSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/StartTopplingSignal.h"
#include "game/levels/LevelVO.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelClearedScene.h"
#include "game/services/InterstitialAdTiming.h"
#include "game/services/NativeUtils.h"
#include "game/services/NativeUtilsPlugin_Desktop.h"
#include "platform/AdsKit.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

using platform::AdsKit;

constexpr int SCENE_FRAMES = 60 * 15;

void StartAtLevel(GameHarness& game, std::int32_t number) {
    for (std::int32_t i = 0; i + 1 < number; ++i) LevelProgressSaveData::Instance().Update(i);
    LevelProgressSaveData::Instance().Save();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_EQ(game.level()->number(), number);
}

std::vector<AdsKit::ShowRecord> Interstitials(GameHarness& game) {
    std::vector<AdsKit::ShowRecord> shown;
    for (const AdsKit::ShowRecord& r : game.ads().history())
        if (r.kind == AdsKit::AdKind::Interstitial) shown.push_back(r);
    return shown;
}

class FlowReviewTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(FlowReviewTest, OnlyClearingLevelFiveAsksForAReview) {
    const std::int32_t number = GetParam();
    GameHarness game("FlowReview" + std::to_string(number));
    // Level-step mode keeps the follow-up scenes out of the way; they do not bear on the prompt.
    game.remoteConfig().skinPointOverride = false;
    ASSERT_NO_FATAL_FAILURE(StartAtLevel(game, number));

    ASSERT_TRUE(game.SteerToTapPrompt()) << game.DescribeScenes();
    EXPECT_FALSE(game.native().hasReviewDialog()) << "not before the line has toppled";
    ASSERT_TRUE(game.ToppleToLevelCleared()) << game.DescribeScenes();
    if (number != 5) {
        EXPECT_FALSE(game.native().hasReviewDialog());
        return;
    }
    ASSERT_EQ(game.native().reviewDialogs().size(), 1u);
    const NativeUtilsPlugin_Desktop::ReviewDialog& dialog = game.native().reviewDialogs().back();
    EXPECT_EQ(dialog.title, "Enjoying Clackway ?");
    EXPECT_EQ(dialog.message, "Take a moment and leave your feedback !");
    EXPECT_EQ(dialog.okButton, "Rate us");
    EXPECT_EQ(dialog.cancelButton, "Not now");
    // Accepting opens the store's review page, once.
    ASSERT_TRUE(game.native().AnswerReviewDialog(true));
    game.Step();
    ASSERT_EQ(game.native().openedUrls().size(), 1u);
    EXPECT_NE(game.native().openedUrls()[0].find(NativeUtils::applicationIdentifier()), std::string::npos)
        << game.native().openedUrls()[0];
}

INSTANTIATE_TEST_SUITE_P(Levels, FlowReviewTest, ::testing::Values(4, 5, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

struct TimingCase {
    const char* name;
    InterstitialAdTiming timing;
};

class FlowInterstitialTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(FlowInterstitialTest, TheInterstitialComesAtItsTimingOnly) {
    const TimingCase c = GetParam();
    GameHarness game(std::string("FlowInterstitial") + c.name);
    game.remoteConfig().skinPointOverride = false;
    game.remoteConfig().interstitialAdTimingOverride = c.timing;
    ASSERT_NO_FATAL_FAILURE(StartAtLevel(game, 1));
    ASSERT_TRUE(game.StepUntil([&] { return game.ads().IsInterstitialReady(); }, SCENE_FRAMES));

    // Up to the tap prompt.
    ASSERT_TRUE(game.SteerToTapPrompt()) << game.DescribeScenes();
    const bool beforeTopple = c.timing == InterstitialAdTiming::BeforeTopplingDomino;
    game.Step(2);
    ASSERT_EQ(Interstitials(game).size(), beforeTopple ? 1u : 0u);
    if (beforeTopple) {
        EXPECT_EQ(Interstitials(game)[0].level, 1);
        EXPECT_TRUE(game.ads().isShowing());
        // The prompt waits for the advert to close before it hears a tap.
        ASSERT_TRUE(game.StepUntil([&] { return !game.ads().isShowing(); }, SCENE_FRAMES));
        EXPECT_TRUE(game.signals<StartTopplingSignal>().empty());
        game.Step(40);
    }

    // Through the topple to the result.
    ASSERT_TRUE(game.Tap(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA));
    ASSERT_TRUE(game.StepUntil([&] { return !game.signals<LevelClearedSignal>().empty(); }, SCENE_FRAMES));
    const bool beforeResult = c.timing == InterstitialAdTiming::BeforeResult;
    ASSERT_EQ(Interstitials(game).size(), beforeTopple || beforeResult ? 1u : 0u);
    if (beforeResult) {
        // Shown and closed before the level counts as cleared.
        EXPECT_EQ(Interstitials(game)[0].level, 1);
        EXPECT_TRUE(Interstitials(game)[0].displayed);
        EXPECT_FALSE(Interstitials(game)[0].open);
    }

    // On to the next level.
    const std::uint64_t scene = game.gameSceneId();
    ASSERT_TRUE(game.TapWhenReady(LevelClearedSceneLoader::SCENE_NAME, LevelClearedSceneObjects::TAP_TO_NEXT_TEXT,
                                  SCENE_FRAMES));
    ASSERT_TRUE(game.WaitForNewGameScene(scene)) << game.DescribeScenes();
    const std::vector<AdsKit::ShowRecord> shown = Interstitials(game);
    ASSERT_EQ(shown.size(), 1u) << "one interstitial per level, at its timing";
    EXPECT_EQ(shown[0].level, 1);
    if (c.timing == InterstitialAdTiming::AfterLoadLevel) {
        // The next level loads at once; the advert plays over it.
        EXPECT_TRUE(game.ads().isShowing());
        EXPECT_EQ(game.level()->number(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, FlowInterstitialTest,
                         ::testing::Values(TimingCase{"BeforeTopplingDomino",
                                                      InterstitialAdTiming::BeforeTopplingDomino},
                                           TimingCase{"BeforeResult", InterstitialAdTiming::BeforeResult},
                                           TimingCase{"AfterLoadLevel", InterstitialAdTiming::AfterLoadLevel}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clackway::testing
