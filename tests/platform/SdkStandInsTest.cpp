/*
 * Checks how event values turn into text and what the analytics, attribution and social SDK
 * classes record in memory. The tests call an SDK object and then read its recorded events or
 * properties back. Attribution and social events are kept only once the SDK has started or
 * initialised, so the order of calls is part of what is checked. Each SDK object is local to its
 * test or loop pass, so no records are shared.
 */
#include <gtest/gtest.h>

#include "platform/AnalyticsSdk.h"
#include "platform/AttributionSdk.h"
#include "platform/GameEvent.h"
#include "platform/SocialSdk.h"

namespace platform {
namespace {

TEST(GameEventTest, ValuesAsText) {
    EXPECT_EQ(ToText(GameEventValue{std::int64_t{-12}}), "-12");
    EXPECT_EQ(ToText(GameEventValue{1.5}), "1.5");
    // Doubles come out in short form, without padding zeros or binary rounding digits, although
    // 0.1 has no exact binary value.
    EXPECT_EQ(ToText(GameEventValue{0.1}), "0.1");
    EXPECT_EQ(ToText(GameEventValue{std::string("x y")}), "x y");
}

TEST(AnalyticsSdkTest, KeepsUserPropertiesAndTypedEvents) {
    AnalyticsSdk sdk;
    EXPECT_FALSE(sdk.userProperty("install_version"));
    sdk.SetUserProperty("install_version", "1.0.0");
    // Setting a property again replaces its value, so the later 1.0.1 is read back.
    sdk.SetUserProperty("install_version", "1.0.1");
    EXPECT_EQ(sdk.userProperty("install_version"), "1.0.1");

    sdk.LogEvent("e", {AnalyticsSdkParameter("n", std::int64_t{1}), AnalyticsSdkParameter("s", std::string("t"))});
    ASSERT_EQ(sdk.events().size(), 1u);
    // Parameters keep the order they were passed in, so index 1 is "s". The comparison covers the
    // held type as well as the content.
    EXPECT_EQ(sdk.events()[0].parameters[1].value(), AnalyticsSdkParameter::Value(std::string("t")));
    sdk.Reset();
    EXPECT_TRUE(sdk.events().empty());
    EXPECT_FALSE(sdk.userProperty("install_version"));
}

TEST(AttributionSdkTest, TracksOnlyAfterStartAndReportsThroughTheLogDelegate) {
    AttributionSdk sdk;
    // An event sent before Start() is dropped, not queued: after the start below, the list holds
    // just the "abc" event.
    sdk.TrackEvent(AttributionSdk::Event("early"));
    EXPECT_TRUE(sdk.trackedEvents().empty());

    std::vector<std::string> messages;
    AttributionSdk::Config config;
    config.appToken = "token";
    config.environment = AttributionSdk::Environment::Production;
    // The view is copied into a string, so the stored message does not depend on how long the
    // SDK's text lives.
    config.logDelegate = [&](std::string_view m) { messages.emplace_back(m); };
    sdk.Start(config);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Started in production with app token token");

    AttributionSdk::Event event("abc");
    event.AddCallbackParameter("level", "3");
    sdk.TrackEvent(event);
    ASSERT_EQ(sdk.trackedEvents().size(), 1u);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(sdk.trackedEvents()[0].callbackParameters()[0], (std::pair<std::string, std::string>("level", "3")));
}

TEST(SocialSdkTest, InitialisationCanBeMadeToFail) {
    // Each pass uses a new SDK, so a successful first pass cannot make the failing one look
    // initialised.
    for (const bool fail : {false, true}) {
        SocialSdk sdk;
        sdk.setFailInitialization(fail);
        bool completed = false;
        bool initialisedInCompletion = false;
        // The completion runs in both cases and reports no result itself; the caller has to ask
        // isInitialized(), which is already settled by then.
        sdk.Init([&] {
            completed = true;
            initialisedInCompletion = sdk.isInitialized();
        });
        EXPECT_TRUE(completed);
        EXPECT_EQ(initialisedInCompletion, !fail);
        sdk.LogAppEvent("e", std::nullopt, std::nullopt);
        // After a failed initialisation the event is discarded, giving 0 entries instead of 1.
        EXPECT_EQ(sdk.appEvents().size(), fail ? 0u : 1u);
    }
}

}  // namespace
}  // namespace platform
