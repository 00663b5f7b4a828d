/*
 * Calls a PublisherKit directly and checks what comes back through its handlers, its log lines and
 * its stored level reports. Handlers run inside the Notify, Publish or Close call that triggers
 * them, so the tests read their captured counters and vectors on the next line without waiting.
 * Log text is collected by a LogCapture that is created before the call that logs. Apart from the
 * log test, which needs no instance, each test builds its own kit, so no handler carries over from
 * one test to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/PublisherKit.h"

namespace platform {
namespace {

TEST(PublisherKitTest, InitialisedNotificationReachesHandlersAndLogs) {
    PublisherKit kit;
    engine::LogCapture log;
    int calls = 0;
    const HandlerId id = kit.OnInitialized([&] { ++calls; });
    kit.NotifyInitialized();
    EXPECT_TRUE(kit.isInitialized());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "[PublisherKit] Initialized"));

    // The id returned at registration is the key for removal. The second notification must leave
    // the count at 1, which shows the handler is gone.
    kit.RemoveInitializedHandler(id);
    kit.NotifyInitialized();
    EXPECT_EQ(calls, 1);
}

TEST(PublisherKitTest, DebugLogLinesPerLevel) {
    engine::LogCapture log;
    PublisherKit::DebugLog("hello");
    // The level only adds a tag to the text: the line is still logged at the engine's Debug level,
    // as the last check shows.
    PublisherKit::DebugLog("Tracking X", PublisherKit::DebugLogLevel::Event);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "[PublisherKit] hello");
    EXPECT_EQ(log.lines()[1].text, "[PublisherKit] [Event] Tracking X");
    EXPECT_EQ(log.lines()[1].level, engine::LogLevel::Debug);
}

TEST(PublisherKitTest, EventStreamsAreSeparateAndCarryOptionalParameters) {
    PublisherKit kit;
    std::vector<GameEvent> game, acquisition;
    kit.OnGameEvent([&](const GameEvent& e) { game.push_back(e); });
    kit.OnUserAcquisitionEvent([&](const GameEvent& e) { acquisition.push_back(e); });

    const GameEvent withParameters{"level_complete", std::map<std::string, GameEventValue>{{"level", std::int64_t{3}}}};
    kit.PublishGameEvent(withParameters);
    kit.PublishUserAcquisitionEvent(GameEvent{"purchase", std::nullopt});

    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(game[0], withParameters);
    ASSERT_EQ(acquisition.size(), 1u);
    EXPECT_FALSE(acquisition[0].parameters.has_value());
}

TEST(PublisherKitTest, HandlerMayRemoveItselfAndOthersWhileNotified) {
    PublisherKit kit;
    int first = 0, second = 0;
    HandlerId secondId = 0;
    HandlerId firstId = 0;
    // Both ids are captured by reference because they are assigned only after the registration
    // calls return; captured by value they would still be 0 here.
    firstId = kit.OnInitialized([&] {
        ++first;
        kit.RemoveInitializedHandler(firstId);
        kit.RemoveInitializedHandler(secondId);
    });
    secondId = kit.OnInitialized([&] { ++second; });
    kit.NotifyInitialized();
    kit.NotifyInitialized();
    // The first notification runs the first handler, which removes both, so the second is skipped
    // although it was registered when the notification began. The second notification finds
    // neither, leaving 1 and 0.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(PublisherKitTest, ConsentDialogAndLevelReports) {
    PublisherKit kit;
    // Starts as true so that a false afterwards proves two things: the handler ran, and the new
    // answer was already stored when it did.
    bool granted = true;
    kit.OnConsentDialogClosed([&] { granted = kit.analyticsConsentGranted(); });
    kit.CloseConsentDialog(false);
    EXPECT_FALSE(granted);

    kit.LogLevelStarted(4, std::nullopt, {AnalyticsSdkParameter("level", std::int64_t{4})});
    kit.LogLevelComplete(4, std::nullopt);
    ASSERT_EQ(kit.levelReports().size(), 2u);
    EXPECT_EQ(kit.levelReports()[0].kind, PublisherKit::LevelReport::Kind::Started);
    EXPECT_EQ(kit.levelReports()[1].kind, PublisherKit::LevelReport::Kind::Complete);
    EXPECT_EQ(kit.levelReports()[1].level, 4);

    // Consent was refused above, so reading true here shows that Reset() restores the default as
    // well as dropping the reports.
    kit.Reset();
    EXPECT_TRUE(kit.levelReports().empty());
    EXPECT_TRUE(kit.analyticsConsentGranted());
}

}  // namespace
}  // namespace platform
