// Failures played through the real scenes: a fall off the stage, a crash into a wall and one into the player's
// own line, each continued by a rewarded advert (the line stepped back, control back with the player) or refused
// (the level-failed scene, whose restart reloads the same level with the balance it started with), and offers
// that end although no advert ever loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/FailedRetrySignal.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/RetrySignal.h"
#include "game/flow/SceneLoader.h"
#include "game/levels/LevelVO.h"
#include "game/player/Domino.h"
#include "game/player/DominoList.h"
#include "game/player/PlayerFacade.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/CoinBalanceVO.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/continue/ContinueSettings.h"
#include "game/scenes/ContinueScene.h"
#include "game/scenes/LevelFailedScene.h"
#include "platform/AdsKit.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

using platform::AdsKit;

constexpr std::int32_t START_BALANCE = 25;
// Frames an offer may take: the advert's load, a rewarded showing, the countdown and the step-back, with room.
constexpr int OFFER_FRAMES = 60 * 15;

enum class Failure { Fall, CrashIntoWall, CrashIntoLine };

std::string Name(Failure f) {
    switch (f) {
        case Failure::Fall:
            return "Fall";
        case Failure::CrashIntoWall:
            return "CrashIntoWall";
        case Failure::CrashIntoLine:
            return "CrashIntoLine";
    }
    return "?";
}

std::int32_t LevelOf(Failure f) {
    // Level 2 has coins early on its route; level 11 has a wall on the outside of its first bend; level 1 is a
    // plain straight, wide enough for the tightest circle.
    switch (f) {
        case Failure::Fall:
            return 2;
        case Failure::CrashIntoWall:
            return 11;
        case Failure::CrashIntoLine:
            return 1;
    }
    return 1;
}

std::string ReasonOf(Failure f) {
    return f == Failure::Fall ? "DroppedDown" : f == Failure::CrashIntoWall ? "HitWall" : "HitDomino";
}

// The failure's level over a saved balance.
void StartLevel(GameHarness& game, Failure failure) {
    for (std::int32_t i = 0; i + 1 < LevelOf(failure); ++i) LevelProgressSaveData::Instance().Update(i);
    LevelProgressSaveData::Instance().Save();
    CoinBalanceSaveData::Instance().Update(CoinBalanceVO(START_BALANCE));
    CoinBalanceSaveData::Instance().Save();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    ASSERT_EQ(game.level()->number(), LevelOf(failure));
}

// Steered along the route until the line is longer than the step-back (and, for the fall, coins are picked up),
// then off the stage's left side, into the wall left of the first bend, or over to the left and round in the
// tightest circle, which comes back across the line.
void PlayThenFail(GameHarness& game, Failure failure) {
    game.HoldRoute();
    ASSERT_TRUE(game.StepUntil(
        [&] {
            return (failure != Failure::Fall || !game.signals<GetCoinSignal>().empty()) &&
                   game.player()->dominoList().count() >= 8;
        },
        60 * 20));
    switch (failure) {
        case Failure::Fall:
            game.HoldDirection({-1.0f, 0.0f});
            break;
        case Failure::CrashIntoWall:
            game.HoldDirection({-1.0f, 0.2f});
            break;
        case Failure::CrashIntoLine: {
            auto circling = std::make_shared<bool>(false);
            game.HoldSteering([&game, circling] {
                const engine::Transform& t = game.player()->dominoTransform();
                if (!*circling && t.position().x > -0.75f) return glm::vec2(-1.0f, 1.0f);
                *circling = true;
                return glm::vec2(t.right().x, t.right().z);
            });
            break;
        }
    }
    ASSERT_TRUE(game.StepUntil([&] { return !game.signals<LevelFailedSignal>().empty(); }, 60 * 10))
        << Name(failure) << " did not fail the level";
    game.ReleaseSteering();
    EXPECT_EQ(game.signals<LevelFailedSignal>().count(), 1u);
    EXPECT_EQ(game.signals<LevelFailedSignal>().last().reason(), ReasonOf(failure));
    EXPECT_EQ(game.signals<LevelFailedSignal>().last().level(), LevelOf(failure));
    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(ContinueSceneLoader::SCENE_NAME); }, 60 * 5));
}

std::size_t RewardedShowings(GameHarness& game) {
    const auto& history = game.ads().history();
    return static_cast<std::size_t>(std::count_if(history.begin(), history.end(), [](const AdsKit::ShowRecord& r) {
        return r.kind == AdsKit::AdKind::Rewarded;
    }));
}

class FlowContinueTest : public ::testing::TestWithParam<Failure> {};

TEST_P(FlowContinueTest, AnAdvertStepsTheLineBackAndGivesControlBack) {
    GameHarness game("FlowContinueAccepted" + Name(GetParam()));
    ASSERT_NO_FATAL_FAILURE(StartLevel(game, GetParam()));
    ASSERT_NO_FATAL_FAILURE(PlayThenFail(game, GetParam()));
    // The offer slows the game down to a stop while it waits.
    EXPECT_LT(engine::Time::timeScale(), 1.0f);

    ASSERT_TRUE(
        game.TapWhenReady(ContinueSceneLoader::SCENE_NAME, ContinueSceneObjects::CONTINUE_BUTTON, OFFER_FRAMES));
    const PlayerFacade& player = *game.player();
    const std::size_t before = player.dominoList().count();
    ASSERT_TRUE(game.StepUntil([&] { return !game.signals<ContinueSignal>().empty(); }, OFFER_FRAMES));
    EXPECT_EQ(game.signals<ContinueSignal>().last().state(), ContinueSignal::State::Accepted);
    ASSERT_EQ(RewardedShowings(game), 1u);
    EXPECT_TRUE(game.ads().history().back().rewarded);

    ASSERT_TRUE(game.StepUntil(
        [&] { return !game.SceneOpen(ContinueSceneLoader::SCENE_NAME) && engine::Time::timeScale() == 1.0f; },
        OFFER_FRAMES));
    const auto backCount =
        static_cast<std::size_t>(game.gameContainer()->Resolve<ContinueSettings>().BackDominoCount());
    ASSERT_EQ(player.dominoList().count(), before - std::min(backCount, before));
    // The player stands on the last remaining domino, ready to steer on.
    ASSERT_GT(player.dominoList().count(), 0u);
    const glm::vec3 last = player.dominoList().back().transform().position();
    const glm::vec3 at = player.dominoTransform().position();
    EXPECT_LT(glm::length(glm::vec2(at.x - last.x, at.z - last.z)), 0.05f);
    EXPECT_FALSE(game.SceneOpen(LevelFailedSceneLoader::SCENE_NAME));

    ASSERT_TRUE(game.ClearLevel()) << game.DescribeScenes();
    EXPECT_EQ(game.signals<LevelFailedSignal>().count(), 1u);
    EXPECT_EQ(game.signals<LevelClearedSignal>().count(), 1u);
}

// How an offer is refused.
enum class Refusal { NoThanks, AdvertClosedEarly, Countdown };

struct RefusalCase {
    Failure failure;
    Refusal refusal;
    // Remote configuration's interstitial on a restart.
    bool advertOnRetry = false;
};

std::string Name(const RefusalCase& c) {
    const char* refusal = c.refusal == Refusal::NoThanks            ? "NoThanks"
                          : c.refusal == Refusal::AdvertClosedEarly ? "AdvertClosedEarly"
                                                                    : "Countdown";
    return Name(c.failure) + refusal + (c.advertOnRetry ? "AdvertOnRetry" : "");
}

class FlowContinueRefusedTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FlowContinueRefusedTest, ARefusedOfferEndsInTheLevelFailedSceneAndRestartReloadsTheLevel) {
    const RefusalCase c = GetParam();
    GameHarness game("FlowContinueRefused" + Name(c));
    game.remoteConfig().interstitialAdWhenRetryOverride = c.advertOnRetry;
    ASSERT_NO_FATAL_FAILURE(StartLevel(game, c.failure));
    const std::uint64_t attempt = game.gameSceneId();
    if (c.refusal == Refusal::AdvertClosedEarly) game.ads().SetMode(AdsKit::Mode::Skip);
    ASSERT_NO_FATAL_FAILURE(PlayThenFail(game, c.failure));

    switch (c.refusal) {
        case Refusal::NoThanks:
            ASSERT_TRUE(
                game.TapWhenReady(ContinueSceneLoader::SCENE_NAME, ContinueSceneObjects::NO_THANKS_TEXT, OFFER_FRAMES));
            break;
        case Refusal::AdvertClosedEarly:
            ASSERT_TRUE(game.TapWhenReady(ContinueSceneLoader::SCENE_NAME, ContinueSceneObjects::CONTINUE_BUTTON,
                                          OFFER_FRAMES));
            break;
        case Refusal::Countdown:
            break;
    }
    ASSERT_TRUE(game.StepUntil([&] { return !game.signals<ContinueSignal>().empty(); }, OFFER_FRAMES));
    EXPECT_EQ(game.signals<ContinueSignal>().count(), 1u);
    EXPECT_EQ(game.signals<ContinueSignal>().last().state(), ContinueSignal::State::Rejected);
    EXPECT_EQ(RewardedShowings(game), c.refusal == Refusal::AdvertClosedEarly ? 1u : 0u);

    ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(LevelFailedSceneLoader::SCENE_NAME); }, OFFER_FRAMES))
        << game.DescribeScenes();
    EXPECT_FALSE(game.SceneOpen(ContinueSceneLoader::SCENE_NAME));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    ASSERT_TRUE(game.TapWhenReady(LevelFailedSceneLoader::SCENE_NAME, LevelFailedSceneObjects::RESTART_BUTTON, 60 * 5));
    ASSERT_TRUE(game.WaitForNewGameScene(attempt)) << game.DescribeScenes();
    ASSERT_EQ(game.signals<FailedRetrySignal>().count(), 1u);
    EXPECT_EQ(game.signals<FailedRetrySignal>().last().coin(), START_BALANCE);
    ASSERT_EQ(game.signals<RetrySignal>().count(), 1u);
    ASSERT_TRUE(game.signals<LoadLevelSignal>().last().level().has_value());
    EXPECT_EQ(game.signals<LoadLevelSignal>().last().level()->number(), LevelOf(c.failure));
    // The same level again, from the balance it started with: the coins picked up in the attempt are not kept.
    EXPECT_EQ(game.level()->number(), LevelOf(c.failure));
    EXPECT_EQ(game.gameContainer()->Resolve<CoinBalanceVO>(), START_BALANCE);
    EXPECT_EQ(CoinBalanceSaveData::Instance().balance(), START_BALANCE);
    EXPECT_EQ(game.OpenScenes(), std::vector<std::string>{"Game"});
    EXPECT_EQ(game.player()->dominoList().count(), 0u);
    // The restart's interstitial is asked for only when remote configuration wants it, for the failed level.
    std::vector<AdsKit::ShowRecord> interstitials;
    for (const AdsKit::ShowRecord& r : game.ads().history())
        if (r.kind == AdsKit::AdKind::Interstitial) interstitials.push_back(r);
    ASSERT_EQ(interstitials.size(), c.advertOnRetry ? 1u : 0u);
    if (c.advertOnRetry) {
        EXPECT_EQ(interstitials[0].level, LevelOf(c.failure));
    }
}

// No advert ever loads: the offer still ends, by its countdown or the no-thanks text, and the level fails.
TEST(FlowContinueNoAdvertTest, TheOfferEndsWithoutAnyAdvert) {
    for (const bool tapNoThanks : {false, true}) {
        SCOPED_TRACE(tapNoThanks ? "no-thanks" : "countdown");
        GameHarness game(std::string("FlowContinueNoAdvert") + (tapNoThanks ? "NoThanks" : "Countdown"));
        game.ads().SetMode(AdsKit::Mode::Never);
        ASSERT_NO_FATAL_FAILURE(StartLevel(game, Failure::Fall));
        ASSERT_NO_FATAL_FAILURE(PlayThenFail(game, Failure::Fall));
        // The advert button stays unpressable once its readiness polling runs.
        game.Step(2);
        EXPECT_FALSE(game.StepUntil(
            [&] { return game.Tappable(ContinueSceneLoader::SCENE_NAME, ContinueSceneObjects::CONTINUE_BUTTON); }, 30));
        if (tapNoThanks) {
            ASSERT_TRUE(
                game.TapWhenReady(ContinueSceneLoader::SCENE_NAME, ContinueSceneObjects::NO_THANKS_TEXT, OFFER_FRAMES));
        }
        ASSERT_TRUE(game.StepUntil([&] { return !game.signals<ContinueSignal>().empty(); }, OFFER_FRAMES))
            << "the game stays frozen on the offer";
        EXPECT_EQ(game.signals<ContinueSignal>().last().state(), ContinueSignal::State::Rejected);
        ASSERT_TRUE(game.StepUntil([&] { return game.SceneOpen(LevelFailedSceneLoader::SCENE_NAME); }, OFFER_FRAMES));
        EXPECT_EQ(RewardedShowings(game), 0u);
        EXPECT_TRUE(game.ads().history().empty() ||
                    std::none_of(game.ads().history().begin(), game.ads().history().end(),
                                 [](const AdsKit::ShowRecord& r) { return r.displayed; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, FlowContinueTest,
                         ::testing::Values(Failure::Fall, Failure::CrashIntoWall, Failure::CrashIntoLine),
                         [](const auto& info) { return Name(info.param); });

INSTANTIATE_TEST_SUITE_P(Refusals, FlowContinueRefusedTest,
                         ::testing::Values(RefusalCase{Failure::Fall, Refusal::NoThanks},
                                           RefusalCase{Failure::CrashIntoWall, Refusal::NoThanks},
                                           RefusalCase{Failure::CrashIntoLine, Refusal::NoThanks},
                                           RefusalCase{Failure::Fall, Refusal::AdvertClosedEarly},
                                           RefusalCase{Failure::CrashIntoWall, Refusal::Countdown},
                                           RefusalCase{Failure::Fall, Refusal::NoThanks, true}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace clackway::testing
