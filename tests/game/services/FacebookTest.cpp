/*
 * Follows game events from the publisher kit through the Facebook wrapper into the social sdk. The
 * kit's initialized notification starts the sdk; events published earlier wait in the wrapper and
 * go out in order once that start succeeds. Success, failure with a later retry, and an sdk that
 * was already running are covered in turn.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/Facebook.h"
#include "platform/PublisherKit.h"
#include "platform/SocialSdk.h"

namespace clackway {
namespace {

class FacebookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The wrapper is static, so state left by another test is dropped before this test's kit
        // and sdk are attached.
        Facebook::Reset();
        Facebook::Initialize(kit, sdk);
    }
    // Runs while kit and sdk are still alive, as the members are destroyed after TearDown.
    void TearDown() override { Facebook::Reset(); }

    platform::PublisherKit kit;
    platform::SocialSdk sdk;
    engine::LogCapture log;
};

TEST_F(FacebookTest, InitialisesActivatesAndSendsQueuedGameEventsInOrder) {
    const std::map<std::string, platform::GameEventValue> parameters{{"level", std::int64_t{2}}};
    kit.PublishGameEvent({"a", std::nullopt});
    kit.PublishGameEvent({"b", parameters});
    // User acquisition events take another route, so the sdk ends up with two events and not
    // three.
    kit.PublishUserAcquisitionEvent({"not-for-social", std::nullopt});
    kit.NotifyInitialized();

    EXPECT_TRUE(Facebook::IsInitialized());
    EXPECT_EQ(sdk.activationCount(), 1);
    ASSERT_EQ(sdk.appEvents().size(), 2u);
    EXPECT_EQ(sdk.appEvents()[0].name, "a");
    EXPECT_FALSE(sdk.appEvents()[0].valueToSum);
    EXPECT_EQ(sdk.appEvents()[1].name, "b");
    EXPECT_EQ(sdk.appEvents()[1].parameters, parameters);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "[PublisherKit] Facebook Init Complete"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "[PublisherKit] [Event] Tracking FB Event 'b'"));
}

TEST_F(FacebookTest, FailedInitialisationKeepsQueueing) {
    sdk.setFailInitialization(true);
    kit.PublishGameEvent({"a", std::nullopt});
    kit.NotifyInitialized();
    kit.PublishGameEvent({"b", std::nullopt});

    EXPECT_FALSE(Facebook::IsInitialized());
    EXPECT_EQ(sdk.activationCount(), 0);
    EXPECT_TRUE(sdk.appEvents().empty());
    // Holds a from before the failed start and b from after it; the failure neither drops the
    // queue nor lets new events through.
    EXPECT_EQ(Facebook::Singleton().queuedEventCount(), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "[PublisherKit] Failed to Initialize the Facebook SDK"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Debug, "[PublisherKit] Facebook Init Complete"));

    // A later successful start still delivers everything, in order.
    sdk.setFailInitialization(false);
    kit.NotifyInitialized();
    ASSERT_EQ(sdk.appEvents().size(), 2u);
    EXPECT_EQ(sdk.appEvents()[0].name, "a");
    EXPECT_EQ(sdk.appEvents()[1].name, "b");
}

TEST_F(FacebookTest, AlreadyInitialisedSdkIsOnlyActivatedAndTheWrapperBecomesReady) {
    // Starts the sdk behind the wrapper's back; the notification then finds it running, activates
    // it and still releases the queued event.
    sdk.Init(nullptr);
    kit.PublishGameEvent({"a", std::nullopt});
    kit.NotifyInitialized();
    EXPECT_EQ(sdk.activationCount(), 1);
    EXPECT_TRUE(Facebook::IsInitialized());
    ASSERT_EQ(sdk.appEvents().size(), 1u);

    kit.NotifyInitialized();  // a second notification only activates again
    EXPECT_EQ(sdk.activationCount(), 2);
    // Still one event: the queue was emptied the first time and is not sent again.
    EXPECT_EQ(sdk.appEvents().size(), 1u);
}

}  // namespace
}  // namespace clackway
