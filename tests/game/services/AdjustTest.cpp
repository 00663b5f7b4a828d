/*
 * Checks how the static Adjust facade passes the publisher kit's notifications on to the
 * attribution SDK. User acquisition events published early wait in a queue; the kit's initialised
 * notification starts the SDK and empties that queue, and later events go straight through. The
 * consent dialog's result also arrives through the kit. Because the facade's state is static, the
 * fixture resets it around each test and hands it a fresh kit and SDK.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/Adjust.h"
#include "game/services/ThirdPartySdkSettings.h"
#include "platform/AttributionSdk.h"
#include "platform/PublisherKit.h"

namespace clackway {
namespace {

class AdjustTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears whatever an earlier test left in the static state before the new kit and SDK are
        // handed over. Initialize only connects them; the SDK does not start until the kit
        // notifies.
        Adjust::Reset();
        Adjust::Initialize(kit, sdk);
    }
    // GoogleTest runs this before destroying the fixture's members, so Adjust is reset while the
    // kit and SDK it was given still exist.
    void TearDown() override { Adjust::Reset(); }

    platform::PublisherKit kit;
    platform::AttributionSdk sdk;
    engine::LogCapture log;
};

TEST_F(AdjustTest, QueuedEventsReachTheSdkInOrderRightAfterItStarts) {
    kit.PublishUserAcquisitionEvent({"first", std::nullopt});
    kit.PublishUserAcquisitionEvent({"second", std::map<std::string, platform::GameEventValue>{
                                                   {"level", std::int64_t{3}}, {"mode", std::string("a")}}});
    // Game events are a separate channel and never join the queue, which is why the count below is
    // two and not three.
    kit.PublishGameEvent({"not-for-attribution", std::nullopt});
    EXPECT_FALSE(Adjust::IsInitialized());
    EXPECT_FALSE(sdk.isStarted());
    EXPECT_EQ(Adjust::Singleton().queuedEventCount(), 2u);

    kit.NotifyInitialized();
    EXPECT_TRUE(Adjust::IsInitialized());
    ASSERT_EQ(sdk.trackedEvents().size(), 2u);
    EXPECT_EQ(sdk.trackedEvents()[0].eventToken(), "first");
    EXPECT_TRUE(sdk.trackedEvents()[0].callbackParameters().empty());
    EXPECT_EQ(sdk.trackedEvents()[1].eventToken(), "second");
    // Callback parameters are text, so the integer 3 arrives as "3". They come from a map and
    // therefore follow key order, level before mode.
    EXPECT_EQ(sdk.trackedEvents()[1].callbackParameters(),
              (std::vector<std::pair<std::string, std::string>>{{"level", "3"}, {"mode", "a"}}));

    kit.PublishUserAcquisitionEvent({"third", std::nullopt});
    EXPECT_EQ(sdk.trackedEvents().back().eventToken(), "third");
}

TEST_F(AdjustTest, StartsWithTheAuthoredTokenInProductionAndLogsThroughTheKit) {
    // Queued before the start so that its tracking line shows where the queue is emptied: after
    // the completion line, as the last of the four below.
    kit.PublishUserAcquisitionEvent({"early", std::nullopt});
    kit.NotifyInitialized();
    const auto& config = sdk.config();
    EXPECT_EQ(config.appToken, ThirdPartySdkSettings::Instance().adjust().androidAppToken());
    EXPECT_EQ(config.environment, platform::AttributionSdk::Environment::Production);
    EXPECT_TRUE(config.allowSuppressLogLevel);
    EXPECT_EQ(config.logLevel, platform::AttributionSdk::LogLevel::Info);
    EXPECT_TRUE(config.sendInBackground);

    std::vector<std::string> debugLines;
    // Other levels are skipped; the comparison covers the Debug lines alone, in exact order.
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Debug) debugLines.push_back(line.text);
    EXPECT_EQ(debugLines, (std::vector<std::string>{
                              "[PublisherKit] Initialized",
                              "[PublisherKit] Started in production with app token " + config.appToken,
                              "[PublisherKit] Adjust Init Complete",
                              "[PublisherKit] [Event] Tracking Adjust Event 'early'",
                          }));
}

TEST_F(AdjustTest, ConsentRefusedForgetsTheDevice) {
    kit.NotifyInitialized();
    // Closing the dialog with true is consent and leaves the device alone; only false makes the
    // SDK forget it.
    kit.CloseConsentDialog(true);
    EXPECT_FALSE(sdk.forgotten());
    kit.CloseConsentDialog(false);
    EXPECT_TRUE(sdk.forgotten());
}

TEST_F(AdjustTest, SecondInitialisedNotificationDoesNotRestartTheSdk) {
    int completions = 0;
    // Registered before the first notification, so a repeated start would raise the count to two.
    Adjust::AddOnInitialized([&] { ++completions; });
    kit.NotifyInitialized();
    kit.NotifyInitialized();
    EXPECT_EQ(completions, 1);
    int completeLines = 0;
    // The comparison yields 0 or 1, so the sum is the number of matching lines.
    for (const auto& line : log.lines()) completeLines += line.text == "[PublisherKit] Adjust Init Complete";
    EXPECT_EQ(completeLines, 1);
}

TEST_F(AdjustTest, EventsAreIgnoredUntilInitialised) {
    // Calls the facade directly, past the kit. Even so, nothing may reach the SDK before it has
    // started.
    Adjust::Singleton().LogEvent({"direct", std::nullopt});
    EXPECT_TRUE(sdk.trackedEvents().empty());
}

}  // namespace
}  // namespace clackway
