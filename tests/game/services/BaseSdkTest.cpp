/*
 * Exercises the start-up gate of BaseSdk through a small subclass that records the names it is
 * told to log. Events that arrive early wait in a queue; OnInitComplete runs the registered
 * handlers, then sends the queue, and later events go straight through. The state sits in a
 * singleton shared by the tests, so the fixture resets it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/services/BaseSdk.h"

namespace clackway {
namespace {

// The constructor is private, so the base must be a friend to create the one instance.
class TestSdk final : public BaseSdk<TestSdk> {
public:
    void LogEvent(const platform::GameEvent& gameEvent) override { logged.push_back(gameEvent.name); }
    // Clears the recorded names as well as the base state, because the same object serves the next
    // test.
    static void Reset() {
        Singleton().logged.clear();
        Singleton().ResetBase();
    }
    std::vector<std::string> logged;

private:
    friend class BaseSdk<TestSdk>;
    TestSdk() = default;
};

class BaseSdkTest : public ::testing::Test {
protected:
    void SetUp() override { TestSdk::Reset(); }
    void TearDown() override { TestSdk::Reset(); }
    TestSdk& sdk = TestSdk::Singleton();
};

TEST_F(BaseSdkTest, EventsBeforeInitialisationAreQueuedAndSentInOrderAfterTheHandlers) {
    std::vector<std::string> order;
    TestSdk::WhenInitialized([&] {
        // The count is stored in the entry, so "handler:2" proves that a and b were still waiting
        // when the handler ran.
        order.push_back("handler:" + std::to_string(sdk.queuedEventCount()));
        sdk.OnEventLogged({"from-handler", std::nullopt});  // published during start-up: still behind the queue
    });
    sdk.OnEventLogged({"a", std::nullopt});
    sdk.OnEventLogged({"b", std::nullopt});
    EXPECT_FALSE(TestSdk::IsInitialized());
    EXPECT_TRUE(sdk.logged.empty());
    EXPECT_EQ(sdk.queuedEventCount(), 2u);

    sdk.OnInitComplete();
    EXPECT_TRUE(TestSdk::IsInitialized());
    EXPECT_EQ(order, std::vector<std::string>{"handler:2"});  // handlers first, then the queue
    EXPECT_EQ(sdk.logged, (std::vector<std::string>{"a", "b", "from-handler"}));
    EXPECT_EQ(sdk.queuedEventCount(), 0u);

    sdk.OnEventLogged({"c", std::nullopt});
    EXPECT_EQ(sdk.logged.back(), "c");
}

TEST_F(BaseSdkTest, WhenInitializedRunsAtOnceWhenReadyAndIgnoresAnEmptyAction) {
    TestSdk::WhenInitialized(nullptr);
    sdk.OnInitComplete();
    int calls = 0;
    TestSdk::WhenInitialized([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(BaseSdkTest, RemovedHandlerDoesNotRunAndHandlersRunOnce) {
    int kept = 0, removed = 0;
    TestSdk::AddOnInitialized([&] { ++kept; });
    const auto id = TestSdk::AddOnInitialized([&] { ++removed; });
    // An empty handler gets id 0.
    EXPECT_EQ(TestSdk::AddOnInitialized(nullptr), 0u);
    EXPECT_TRUE(TestSdk::RemoveOnInitialized(id));
    EXPECT_FALSE(TestSdk::RemoveOnInitialized(id));
    sdk.OnInitComplete();
    // A second completion must not run the kept handler again.
    sdk.OnInitComplete();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
}

TEST_F(BaseSdkTest, ConcurrentWhenInitializedRunsEveryActionExactlyOnce) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 200;
    std::atomic<int> runs{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            // Counting in before the first add lets the main thread hold completion back until all
            // the threads are running.
            ++ready;
            for (int i = 0; i < PER_THREAD; ++i) TestSdk::WhenInitialized([&] { ++runs; });
        });
    }
    while (ready.load() < THREADS) std::this_thread::yield();
    sdk.OnInitComplete();  // races with the adds
    for (auto& thread : threads) thread.join();
    // 8 threads with 200 actions give 1600 runs: fewer means an action was lost during the switch
    // to ready, more means one ran twice.
    EXPECT_EQ(runs.load(), THREADS * PER_THREAD);
}

}  // namespace
}  // namespace clackway
