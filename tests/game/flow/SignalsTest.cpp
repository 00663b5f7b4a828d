#include <gtest/gtest.h>

#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/FailedRetrySignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/ReadyToToppleSignal.h"
#include "game/flow/RetrySignal.h"
#include "game/flow/SignalBusInstaller.h"
#include "game/flow/SignalInstaller.h"
#include "game/flow/StartLevelSignal.h"

namespace clackway {
namespace {

class SignalsTest : public ::testing::Test {
protected:
    SignalsTest() {
        SignalBusInstaller().InstallBindings(container);
        SignalInstaller().InstallBindings(container);
    }
    engine::di::Container container;
    engine::di::SignalBus& bus() { return container.Resolve<engine::di::SignalBus>(); }
};

TEST(SignalValuesTest, AbsentCoinBecomesZeroAndAbsentLevelStaysAbsent) {
    const LoadLevelSignal load;
    EXPECT_FALSE(load.level().has_value());
    EXPECT_EQ(load.coin().value(), 0);
    EXPECT_EQ(RetrySignal().coin().value(), 0);
    EXPECT_EQ(FailedRetrySignal(CoinBalanceVO(7)).coin().value(), 7);
}

TEST(SignalValuesTest, LevelFailedCarriesTheReasonName) {
    const struct {
        LevelFailedSignal::Reason reason;
        const char* text;
    } cases[] = {{LevelFailedSignal::Reason::DroppedDown, "DroppedDown"},
                 {LevelFailedSignal::Reason::HitWall, "HitWall"},
                 {LevelFailedSignal::Reason::HitDomino, "HitDomino"}};
    for (const auto& c : cases) {
        const LevelFailedSignal signal(12, c.reason);
        EXPECT_EQ(signal.reason(), c.text);
        EXPECT_EQ(signal.level(), 12);
    }
}

TEST_F(SignalsTest, SignalWithoutHandlerFiresWithoutEffect) { EXPECT_NO_THROW(bus().Fire(ReadyToToppleSignal{})); }

TEST_F(SignalsTest, FailedRetryReachesOnlyItsOwnHandlers) {
    std::vector<const char*> heard;
    auto retry = bus().Subscribe<RetrySignal>([&](const RetrySignal&) { heard.push_back("retry"); });
    auto failed = bus().Subscribe<FailedRetrySignal>([&](const FailedRetrySignal&) { heard.push_back("failed"); });
    bus().Fire(FailedRetrySignal(CoinBalanceVO(3)));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_STREQ(heard[0], "failed");
}

TEST_F(SignalsTest, RetryChainFiresThreeSignalsInsideOneCall) {
    std::vector<int> coins;
    bus().Subscribe<FailedRetrySignal>([&](const FailedRetrySignal& s) { bus().Fire(RetrySignal(s.coin())); })
        .AddTo(container);
    bus().Subscribe<RetrySignal>([&](const RetrySignal& s) { bus().Fire(LoadLevelSignal(std::nullopt, s.coin())); })
        .AddTo(container);
    bus().Subscribe<LoadLevelSignal>([&](const LoadLevelSignal& s) { coins.push_back(s.coin().value()); })
        .AddTo(container);
    bus().Fire(FailedRetrySignal(CoinBalanceVO(40)));
    EXPECT_EQ(coins, std::vector<int>{40});
}

TEST_F(SignalsTest, EveryGameSignalIsDeclared) {
    EXPECT_TRUE(bus().IsDeclared<LoadLevelSignal>());
    EXPECT_TRUE(bus().IsDeclared<StartLevelSignal>());
    EXPECT_TRUE(bus().IsDeclared<ContinueSignal>());
    EXPECT_TRUE(bus().IsDeclared<FailedRetrySignal>());
    EXPECT_TRUE(bus().IsDeclared<RetrySignal>());
}

}  // namespace
}  // namespace clackway
