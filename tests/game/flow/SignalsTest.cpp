/*
 * Checks the signals the game's flow runs on: the values they carry, which handlers a fired signal
 * reaches, and that the container has them declared. The value tests build signals directly, while
 * the fixture runs both installers into a fresh container and takes the bus from it. Firing is
 * synchronous throughout, so each test looks at its results right after Fire returns.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/FailedRetrySignal.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/flow/GoalSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/PlacedDominoSignal.h"
#include "game/flow/ReadyToToppleSignal.h"
#include "game/flow/RetrySignal.h"
#include "game/flow/SignalBusInstaller.h"
#include "game/flow/SignalInstaller.h"
#include "game/flow/StartLevelSignal.h"
#include "game/flow/StartNextLevelSignal.h"
#include "game/flow/StartTopplingSignal.h"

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
    // No level stays distinguishable from level 0, whereas a coin balance that was not given reads
    // as 0.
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
    // The enumerator goes in and its own name comes out as text, so renaming a reason changes what
    // reason() returns.
    for (const auto& c : cases) {
        const LevelFailedSignal signal(12, c.reason);
        EXPECT_EQ(signal.reason(), c.text);
        EXPECT_EQ(signal.level(), 12);
    }
}

TEST_F(SignalsTest, SignalWithoutHandlerFiresWithoutEffect) {
    EXPECT_NO_THROW(bus().Fire(ReadyToToppleSignal{}));
}

TEST_F(SignalsTest, FailedRetryReachesOnlyItsOwnHandlers) {
    std::vector<const char*> heard;
    auto retry = bus().Subscribe<RetrySignal>([&](const RetrySignal&) { heard.push_back("retry"); });
    auto failed = bus().Subscribe<FailedRetrySignal>([&](const FailedRetrySignal&) { heard.push_back("failed"); });
    bus().Fire(FailedRetrySignal(CoinBalanceVO(3)));
    // Both signals carry a coin balance, yet delivery goes by exact type: the RetrySignal handler
    // stays silent.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_STREQ(heard[0], "failed");
}

TEST_F(SignalsTest, RetryChainFiresThreeSignalsInsideOneCall) {
    std::vector<int> coins;
    // Each handler fires the next signal from inside the current one, so the bus has to cope with
    // nested fires. The container takes over the subscriptions because no local variable holds
    // them.
    bus()
        .Subscribe<FailedRetrySignal>([&](const FailedRetrySignal& s) { bus().Fire(RetrySignal(s.coin())); })
        .AddTo(container);
    bus()
        .Subscribe<RetrySignal>([&](const RetrySignal& s) { bus().Fire(LoadLevelSignal(std::nullopt, s.coin())); })
        .AddTo(container);
    bus()
        .Subscribe<LoadLevelSignal>([&](const LoadLevelSignal& s) { coins.push_back(s.coin().value()); })
        .AddTo(container);
    // The 40 is handed from FailedRetrySignal to RetrySignal to LoadLevelSignal before this call
    // returns, so coins holds exactly one entry, 40.
    bus().Fire(FailedRetrySignal(CoinBalanceVO(40)));
    EXPECT_EQ(coins, std::vector<int>{40});
}

// The fold runs one lambda per type. The lambda is needed because EXPECT_TRUE is a statement and
// cannot stand in a fold expression; the type name in the message tells which signal failed, and
// the remaining ones are still checked.
template <typename... Signals>
void ExpectDeclared(engine::di::SignalBus& bus) {
    ([&] { EXPECT_TRUE(bus.IsDeclared<Signals>()) << typeid(Signals).name(); }(), ...);
}

// A signal left undeclared would throw at its first fire, deep inside a level.
TEST_F(SignalsTest, EveryGameSignalIsDeclared) {
    // The list is kept by hand: a new signal is covered only once it is added here.
    ExpectDeclared<LoadLevelSignal, StartLevelSignal, PlacedDominoSignal, GetCoinSignal, GetKeySignal, GoalSignal,
                   ReadyToToppleSignal, StartTopplingSignal, LevelClearedSignal, LevelFailedSignal,
                   StartNextLevelSignal, ContinueSignal, FailedRetrySignal, RetrySignal>(bus());
}

}  // namespace
}  // namespace clackway
