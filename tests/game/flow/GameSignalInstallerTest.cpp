/*
 * Fires flow signals on the project's bus and checks what the installed handlers do: write
 * analytics lines, save progress, show adverts and ask for a level load. The fixture prepares the
 * advert services, binds what the handlers need into a child container and then runs the
 * installer. It also records each load request, so tests compare the requests, the advert history
 * and the log with the signal they fired.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/FailedRetrySignal.h"
#include "game/flow/GameSignalInstaller.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/RetrySignal.h"
#include "game/flow/StartNextLevelSignal.h"
#include "game/levels/LevelMasterVO.h"
#include "game/levels/LevelVO.h"
#include "game/progression/CoinBalanceSaveData.h"
#include "game/progression/LevelProgressSaveData.h"
#include "game/progression/SaveDataInstances.h"
#include "game/progression/SkinSaveData.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsReporter.h"
#include "platform/AdsKit.h"
#include "tests/support/HeadlessGame.h"

namespace clackway {
namespace {

using testing::HeadlessGame;

// The game scene's container as the handlers see it: level 5 (index 4), the save records and the reporter.
class GameSignalInstallerTest : public ::testing::Test {
protected:
    GameSignalInstallerTest() {
        // The kit and the manager are shared by the whole process, so both are reset before time
        // is advanced; otherwise adverts from an earlier test could still count.
        platform::AdsKit::Instance().Reset();
        AdManager::ResetInstance();
        // Every advert has loaded.
        platform::AdsKit::Instance().Advance(10.0f);
        scene.Bind<LevelVO>().FromInstance(std::make_unique<LevelVO>(Level()));
        scene.Bind<AnalyticsReporter>().FromInstance(std::make_unique<AnalyticsReporter>());
        scene.BindInstance(LevelProgressSaveData::Instance());
        scene.BindInstance(CoinBalanceSaveData::Instance());
        scene.BindInstance(SkinSaveData::Instance());
        GameSignalInstaller().InstallBindings(scene);
        // The handlers answer by firing LoadLevelSignal on the same bus, so listening here shows
        // their requests without loading a scene.
        watch = bus().GetStream<LoadLevelSignal>().Subscribe([this](const LoadLevelSignal& s) { loads.push_back(s); });
    }
    ~GameSignalInstallerTest() override { platform::AdsKit::Instance().Reset(); }

    static LevelVO Level() {
        const std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 8}};
        // The index counts from zero, so index 4 appears as level 5 in the analytics lines.
        return LevelVO(LevelMasterVO(points, "stages/set02/Stage01", 2.4f), 4);
    }
    // The bus comes from the project container, while the handlers are installed in its child.
    engine::di::SignalBus& bus() { return game.project().Resolve<engine::di::SignalBus>(); }
    // Counts since the kit's last reset, so the looping tests reset it before each case.
    std::size_t interstitials() const {
        std::size_t n = 0;
        for (const auto& record : platform::AdsKit::Instance().history())
            if (record.kind == platform::AdsKit::AdKind::Interstitial) ++n;
        return n;
    }
    bool Logged(std::string_view text) const { return log.Contains(engine::LogLevel::Warning, text); }

    // Members are built in this order and destroyed in reverse: the scene reference needs the
    // game, and the subscription goes before the list its callback fills.
    HeadlessGame game{"GameSignalInstallerTest"};
    engine::di::Container& scene = game.project().CreateSubContainer();
    engine::LogCapture log;
    std::vector<LoadLevelSignal> loads;
    engine::rx::Subscription watch;
};

TEST_F(GameSignalInstallerTest, FailuresAndContinuesReachAnalyticsAsTheyShould) {
    bus().Fire(LevelFailedSignal(5, LevelFailedSignal::Reason::HitWall));
    EXPECT_TRUE(Logged(R"([Analytics] log_level_failed: {"level":"5","reason":"HitWall"})"));

    bus().Fire(ContinueSignal(ContinueSignal::State::Rejected));
    // The log keeps adding lines, so the absence after a rejection has to be checked before the
    // accepted signal writes one.
    EXPECT_FALSE(Logged("reward_continue"));
    bus().Fire(ContinueSignal(ContinueSignal::State::Accepted));
    EXPECT_TRUE(Logged(R"([Analytics] reward_continue: {"level":"5"})"));
}

TEST_F(GameSignalInstallerTest, AClearSavesProgressCoinsAndKeysEvenWithoutAChestRoom) {
    bus().Fire(LevelClearedSignal(CoinBalanceVO(42), 3));
    // Dropping the instances in memory makes the checks below read what was saved, not what the
    // handler left in the objects.
    SaveDataInstances::ResetAllForTests();
    // Level index 4 cleared: the record holds the passed-over levels too.
    EXPECT_EQ(LevelProgressSaveData::Instance().Count(), 5u);
    EXPECT_EQ(CoinBalanceSaveData::Instance().balance().value(), 42);
    EXPECT_EQ(SkinSaveData::Instance().keyCount(), 3);
    EXPECT_TRUE(Logged("[Analytics] log_achieve_level: 5"));
}

TEST_F(GameSignalInstallerTest, RetryReloadsTheSameLevelWithTheGivenOrAZeroBalance) {
    bus().Fire(RetrySignal());
    bus().Fire(RetrySignal(CoinBalanceVO(7)));
    ASSERT_EQ(loads.size(), 2u);
    for (const LoadLevelSignal& load : loads) {
        ASSERT_TRUE(load.level().has_value());
        EXPECT_EQ(load.level()->index(), 4);
    }
    // A retry without a balance starts from zero, while the second one passes on its 7.
    EXPECT_EQ(loads[0].coin().value(), 0);
    EXPECT_EQ(loads[1].coin().value(), 7);
}

TEST_F(GameSignalInstallerTest, FailedRetryShowsAnInterstitialOnlyWhenTheSwitchSaysSo) {
    for (const bool adWhenRetry : {false, true}) {
        platform::AdsKit::Instance().Reset();
        // The reset also puts the adverts back to their start, so they are given time to load
        // again; without that, a missing advert would say nothing about the switch.
        platform::AdsKit::Instance().Advance(10.0f);
        loads.clear();
        game.remoteConfig().interstitialAdWhenRetryOverride = adWhenRetry;
        bus().Fire(FailedRetrySignal(CoinBalanceVO(9)));
        EXPECT_EQ(interstitials(), adWhenRetry ? 1u : 0u) << adWhenRetry;
        // No step is taken after Fire, so the load has been requested by the time it returns,
        // whether or not an advert was shown.
        ASSERT_EQ(loads.size(), 1u) << adWhenRetry;
        EXPECT_EQ(loads[0].coin().value(), 9);
        EXPECT_TRUE(loads[0].level().has_value());
    }
}

TEST_F(GameSignalInstallerTest, NextLevelShowsAnInterstitialOnlyWithTheAfterLoadTiming) {
    // Only one of the three timings belongs to this signal; with the other two the next level is
    // still requested, but without an advert here.
    const struct {
        InterstitialAdTiming timing;
        std::size_t adverts;
    } cases[] = {{InterstitialAdTiming::AfterLoadLevel, 1},
                 {InterstitialAdTiming::BeforeResult, 0},
                 {InterstitialAdTiming::BeforeTopplingDomino, 0}};
    for (const auto& c : cases) {
        platform::AdsKit::Instance().Reset();
        platform::AdsKit::Instance().Advance(10.0f);
        loads.clear();
        game.remoteConfig().interstitialAdTimingOverride = c.timing;
        bus().Fire(StartNextLevelSignal(CoinBalanceVO(11)));
        EXPECT_EQ(interstitials(), c.adverts) << static_cast<int>(c.timing);
        ASSERT_EQ(loads.size(), 1u);
        // Unlike a retry, the request names no level and carries only the balance.
        EXPECT_FALSE(loads[0].level().has_value());
        EXPECT_EQ(loads[0].coin().value(), 11);
    }
}

}  // namespace
}  // namespace clackway
