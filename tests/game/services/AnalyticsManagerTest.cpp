/*
 * Checks level timing and event forwarding in the analytics manager, using a clock that moves only
 * when a test moves it. Starting a level stores its number and the current ticks; achieving one
 * reports the elapsed seconds to the publisher kit and sets both back to zero. User properties and
 * named events go to the analytics SDK instead, so the tests read two different records.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"

namespace clackway {
namespace {

using AnalyticsManagerTest = AnalyticsFixture;
using Kind = platform::PublisherKit::LevelReport::Kind;

TEST_F(AnalyticsManagerTest, StartAndClearReportTheDurationAndClearTheClock) {
    manager.LogStartLevel(5);
    EXPECT_EQ(manager.currentLevel(), 5);
    EXPECT_EQ(manager.startTime(), now);
    // The clock moves by 12.5 × 10'000'000 = 125'000'000 ticks, which the manager must turn back
    // into 12.5 seconds.
    AdvanceSeconds(12.5);
    manager.LogAchieveLevel(5);

    ASSERT_EQ(kit.levelReports().size(), 2u);
    EXPECT_EQ(kit.levelReports()[0].kind, Kind::Started);
    EXPECT_EQ(kit.levelReports()[0].level, 5);
    EXPECT_FALSE(kit.levelReports()[0].score);
    EXPECT_EQ(kit.levelReports()[1].level, 5);
    EXPECT_FALSE(kit.levelReports()[1].score);
    EXPECT_DOUBLE_EQ(LastDuration(), 12.5);
    EXPECT_EQ(manager.currentLevel(), 0);
    EXPECT_EQ(manager.startTime(), 0);
}

TEST_F(AnalyticsManagerTest, RetryRestartsTheClock) {
    manager.LogStartLevel(5);
    AdvanceSeconds(30);  // failed, then retried
    // The second start replaces the first start time. Had it been kept, the report would say 34
    // seconds and not 4.
    manager.LogStartLevel(5);
    AdvanceSeconds(4);
    manager.LogAchieveLevel(5);
    EXPECT_DOUBLE_EQ(LastDuration(), 4.0);
}

TEST_F(AnalyticsManagerTest, ClearingAnotherLevelThanTheLastStartedReportsZeroAndClearsTheClock) {
    manager.LogStartLevel(7);
    AdvanceSeconds(9);
    manager.LogAchieveLevel(6);
    // Level 7 was started but 6 is achieved, so the 9 seconds belong to another level and zero is
    // reported in their place.
    EXPECT_EQ(LastDuration(), 0.0);
    EXPECT_EQ(manager.currentLevel(), 0);
    EXPECT_EQ(manager.startTime(), 0);

    AdvanceSeconds(3);
    manager.LogAchieveLevel(7);  // its clock was cleared too
    EXPECT_EQ(LastDuration(), 0.0);
}

TEST_F(AnalyticsManagerTest, UserPropertiesAndNamedEventsReachTheAnalyticsSdk) {
    manager.SetUserProperty("install_version", "1.0.0");
    EXPECT_EQ(sdk.userProperty("install_version"), "1.0.0");

    manager.LogInstall();
    manager.LogImpressionInterstitial();
    manager.LogImpressionReward();
    manager.LogEvent("give_skin", {AnalyticsParameter("code", "Default"), AnalyticsParameter("level", 3)});
    ASSERT_EQ(sdk.events().size(), 4u);
    EXPECT_EQ(sdk.events()[0].name, "install");
    EXPECT_EQ(sdk.events()[1].name, "ad_imp_inter");
    EXPECT_EQ(sdk.events()[2].name, "ad_imp_reward");
    // The int 3 reaches the SDK widened to 64 bits.
    EXPECT_EQ(sdk.events()[3].parameters, (std::vector<platform::AnalyticsSdkParameter>{
                                              {"code", std::string("Default")}, {"level", std::int64_t{3}}}));
}

TEST(AnalyticsManagerClockTest, SystemTicksCountFromYearOne) {
    // 2020-01-01 in ticks; the running system is later than that.
    EXPECT_GT(AnalyticsManager::SystemUtcTicks(), 637'134'336'000'000'000);
}

}  // namespace
}  // namespace clackway
