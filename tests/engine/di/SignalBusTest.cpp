/*
 * Checks the signal bus: who hears a signal, in what order, and what happens when handlers fire,
 * unsubscribe or throw in the middle of a delivery. Fire is synchronous, so the order of lines in
 * the log is the order of the calls, including nested ones. A signal type must be declared before
 * it is fired or subscribed to. The last test covers handlers bound through a container, which
 * live as long as that container does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace engine::di {
namespace {

struct RetrySignal {
    int coin = 0;
};
// Derives from RetrySignal to show that a handler of the base type doesn't hear it.
struct FailedRetrySignal : RetrySignal {};
struct LoadSignal {
    int coin = 0;
};
struct QuietSignal {};
// Left out of the fixture's declarations on purpose, so that using it throws.
struct Undeclared {};

class SignalBusTest : public ::testing::Test {
protected:
    SignalBusTest() {
        bus.DeclareSignal<RetrySignal>();
        bus.DeclareSignal<FailedRetrySignal>();
        bus.DeclareSignal<LoadSignal>();
        bus.DeclareSignal<QuietSignal>();
    }
    SignalBus bus;
    std::vector<std::string> log;
};

TEST_F(SignalBusTest, DeliversToHandlersAndStreamsInSubscriptionOrder) {
    auto a = bus.Subscribe<RetrySignal>([&](const RetrySignal& s) { log.push_back("a" + std::to_string(s.coin)); });
    // The stream sits between two plain handlers, so "b7" in the middle shows that both kinds
    // share one order.
    auto b = bus.GetStream<RetrySignal>().Subscribe(
        [&](const RetrySignal& s) { log.push_back("b" + std::to_string(s.coin)); });
    auto c = bus.Subscribe<RetrySignal>([&](const RetrySignal&) { log.push_back("c"); });
    bus.Fire(RetrySignal{7});
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7", "c"}));

    b.Dispose();
    log.clear();
    bus.Fire(RetrySignal{1});
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c"}));
}

TEST_F(SignalBusTest, DeliveryIsByExactType) {
    int base = 0, derived = 0;
    auto a = bus.Subscribe<RetrySignal>([&](const RetrySignal&) { ++base; });
    auto b = bus.Subscribe<FailedRetrySignal>([&](const FailedRetrySignal&) { ++derived; });
    // Handlers are chosen by the exact type fired, with no walk up to the base, so base stays 0.
    bus.Fire(FailedRetrySignal{});
    EXPECT_EQ(base, 0);
    EXPECT_EQ(derived, 1);
    bus.Fire(RetrySignal{});
    EXPECT_EQ(base, 1);
    EXPECT_EQ(derived, 1);
}

TEST_F(SignalBusTest, UndeclaredTypesAreErrorsAndQuietSignalsAreNot) {
    EXPECT_THROW(bus.Fire(Undeclared{}), InvalidOperationError);
    EXPECT_THROW(bus.Subscribe<Undeclared>([](const Undeclared&) {}), InvalidOperationError);
    EXPECT_THROW(bus.GetStream<Undeclared>(), InvalidOperationError);
    try {
        bus.Fire(Undeclared{});
    } catch (const InvalidOperationError& e) {
        // The message has to name the type, which is what tells a maintainer which declaration is
        // absent.
        EXPECT_NE(std::string(e.what()).find("Undeclared"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(bus.Fire(QuietSignal{}));
    bus.DeclareSignal<QuietSignal>();  // again: no effect
    EXPECT_TRUE(bus.IsDeclared<QuietSignal>());
}

TEST_F(SignalBusTest, HandlerFiringAnotherSignalIsDeliveredInsideTheOuterCall) {
    // The retry chain: failed retry -> retry -> load, all within one Fire.
    auto a = bus.Subscribe<FailedRetrySignal>([&](const FailedRetrySignal& s) {
        log.push_back("failed");
        bus.Fire(RetrySignal{s.coin});
        log.push_back("failed done");
    });
    auto b = bus.Subscribe<RetrySignal>([&](const RetrySignal& s) {
        log.push_back("retry");
        bus.Fire(LoadSignal{s.coin});
    });
    auto c = bus.Subscribe<LoadSignal>([&](const LoadSignal& s) { log.push_back("load " + std::to_string(s.coin)); });
    FailedRetrySignal signal;
    signal.coin = 4;
    // "failed done" comes last because the nested calls return only after their handlers have run;
    // nothing is queued for later.
    bus.Fire(signal);
    EXPECT_EQ(log, (std::vector<std::string>{"failed", "retry", "load 4", "failed done"}));
}

TEST_F(SignalBusTest, SameTypeFiredAgainFromItsHandlerReachesEveryHandler) {
    auto a = bus.Subscribe<RetrySignal>([&](const RetrySignal& s) {
        log.push_back("a" + std::to_string(s.coin));
        // The coin counts down, which ends the recursion. Firing 1 logs a1, then the inner Fire
        // delivers 0 to both handlers (a0, b0), and only then does the outer delivery go on to b1.
        if (s.coin > 0) bus.Fire(RetrySignal{s.coin - 1});
    });
    auto b = bus.Subscribe<RetrySignal>([&](const RetrySignal& s) { log.push_back("b" + std::to_string(s.coin)); });
    bus.Fire(RetrySignal{1});
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a0", "b0", "b1"}));
}

TEST_F(SignalBusTest, HandlersMayUnsubscribeThemselvesOrOthersDuringDelivery) {
    rx::Subscription self, later, added;
    self = bus.Subscribe<RetrySignal>([&](const RetrySignal&) {
        log.push_back("self");
        // The handler disposes itself while running and still uses its captures afterwards, so its
        // function must stay alive until the call returns. The handler disposed next is skipped in
        // this same delivery.
        self.Dispose();
        later.Dispose();
        // Subscribed during delivery: first hears the next fire.
        added = bus.Subscribe<RetrySignal>([&](const RetrySignal&) { log.push_back("added"); });
    });
    later = bus.Subscribe<RetrySignal>([&](const RetrySignal&) { log.push_back("later"); });
    bus.Fire(RetrySignal{});
    bus.Fire(RetrySignal{});
    EXPECT_EQ(log, (std::vector<std::string>{"self", "added"}));
    // Only the handler added during the first fire is left.
    EXPECT_EQ(bus.handlerCount<RetrySignal>(), 1u);
}

TEST_F(SignalBusTest, HandlerExceptionIsLoggedAndTheOtherHandlersStillRun) {
    rx::Subscription other;
    rx::Subscription thrower = bus.Subscribe<RetrySignal>([&](const RetrySignal& s) {
        // Lets the later Fire with coin 0 pass without disposing or throwing again.
        if (s.coin != 1) return;
        // Removes the next handler just before throwing, to check that the removal survives the
        // exception.
        other.Dispose();
        throw std::runtime_error("boom");
    });
    other = bus.Subscribe<RetrySignal>([&](const RetrySignal&) { log.push_back("other"); });
    rx::Subscription after = bus.Subscribe<RetrySignal>([&](const RetrySignal&) { log.push_back("after"); });
    LogCapture capture;
    // Keeps the expected error off the console while the capture collects it; switched back on
    // right after the call.
    Log::SetConsoleEnabled(false);
    EXPECT_NO_THROW(bus.Fire(RetrySignal{1}));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"after"})) << "the handler after the failing one still hears it";
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_NE(capture.lines()[0].text.find("RetrySignal"), std::string::npos) << capture.lines()[0].text;
    EXPECT_NE(capture.lines()[0].text.find("boom"), std::string::npos);
    EXPECT_NE(capture.lines()[0].text.find("SignalBusTest"), std::string::npos) << "names where the handler was made";
    // The two left are the thrower, which stays subscribed despite its exception, and "after".
    EXPECT_EQ(bus.handlerCount<RetrySignal>(), 2u) << "a removal during the failed delivery still takes effect";
    log.clear();
    auto late = bus.Subscribe<RetrySignal>([&](const RetrySignal&) { log.push_back("late"); });
    bus.Fire(RetrySignal{0});
    EXPECT_EQ(log, (std::vector<std::string>{"after", "late"}));
}

TEST_F(SignalBusTest, SubscriptionsMayOutliveTheBus) {
    auto owned = std::make_unique<SignalBus>();
    owned->DeclareSignal<RetrySignal>();
    rx::Subscription handler = owned->Subscribe<RetrySignal>([](const RetrySignal&) {});
    rx::Subscription stream = owned->GetStream<RetrySignal>().Subscribe([](const RetrySignal&) {});
    // Both subscriptions now refer to a bus that is gone. There is no result to compare: the test
    // passes if disposing them does no harm.
    owned.reset();
    handler.Dispose();
    stream.Dispose();
    SUCCEED();
}

struct Wallet {
    int coins = 0;
};

TEST(SignalBindingTest, BoundHandlersResolveTheirArgumentAtEveryFireAndEndWithTheContainer) {
    Container project;
    project.Bind<SignalBus>().AsSingle();
    auto& bus = project.Resolve<SignalBus>();
    bus.DeclareSignal<RetrySignal>();
    std::vector<std::string> log;
    // Bound in the project container, so it is the one handler still heard after the scene
    // container is destroyed.
    project.BindSignal<RetrySignal>([&](const RetrySignal&) { log.push_back("project"); });

    {
        // Has no bus of its own; BindSignal finds the project's through the parent.
        Container scene(&project);
        Wallet first;
        scene.BindInstance(first);
        // The extra template argument is resolved from the scene container and passed to the
        // handler next to the signal.
        scene.BindSignal<RetrySignal, Wallet>([&](const RetrySignal& s, Wallet& w) {
            w.coins += s.coin;
            log.push_back("scene");
        });
        bus.Fire(RetrySignal{2});
        EXPECT_EQ(first.coins, 2);

        // The argument is looked up again at every fire.
        Wallet second;
        // Swaps the bound wallet without touching the handler. The next Fire adds its 3 to the
        // second wallet and the first stays at 2, which a wallet looked up once at binding time
        // would not give.
        scene.Unbind<Wallet>();
        scene.BindInstance(second);
        bus.Fire(RetrySignal{3});
        EXPECT_EQ(first.coins, 2);
        EXPECT_EQ(second.coins, 3);
    }
    log.clear();
    bus.Fire(RetrySignal{1});
    EXPECT_EQ(log, (std::vector<std::string>{"project"})) << "the scene's handler ended with its container";

    // With no parent and no bus, the error comes when binding, not at a later Fire.
    Container orphan;
    EXPECT_THROW(orphan.BindSignal<RetrySignal>([](const RetrySignal&) {}), InvalidOperationError)
        << "no bus in the chain";
}

}  // namespace
}  // namespace engine::di
