/*
 * Calls the reporter's methods and checks the result at each end of the path: the text lines in
 * the log, the typed events that reach the sdk, and the level reports kept by the kit. The fixture
 * owns those ends and the manager between them. Output piles up within a test, so expected lists
 * follow call order. Two plain tests cover the static text helpers without a fixture.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "game/services/AnalyticsReporter.h"

namespace clackway {
namespace {

class AnalyticsReporterTest : public AnalyticsFixture {
protected:
    // The base fixture is constructed before this member, so manager already exists when the
    // reporter is built from it.
    AnalyticsReporter reporter{manager};
};

using Lines = std::vector<std::string>;

TEST_F(AnalyticsReporterTest, LevelStartAndClearLines) {
    reporter.ReportStartLevel(20);
    reporter.ReportAchieveLevel(20);
    reporter.ReportAchieveLevel(21);
    EXPECT_EQ(AnalyticsLines(), (Lines{"[Analytics] log_start_level: 20", "[Analytics] log_achieve_level: 20",
                                       "[Analytics] level_achieved_lv20", "[Analytics] log_achieve_level: 21"}));
    // Start and achieve reports leave a line and a level report, three in all, but the one sdk
    // event comes from reaching level 20.
    ASSERT_EQ(sdk.events().size(), 1u);
    EXPECT_EQ(sdk.events()[0].name, "level_achieved_lv20");
    EXPECT_EQ(kit.levelReports().size(), 3u);
}

// Together with level 20 above this pins the milestones: 10 and 30 send an event, their neighbours
// do not, and 40 shows that a multiple of ten is not enough.
TEST_F(AnalyticsReporterTest, MilestoneLevelsOnly) {
    for (const int level : {9, 10, 11, 19, 29, 30, 31, 40}) reporter.ReportAchieveLevel(level);
    std::vector<std::string> names;
    for (const auto& e : sdk.events()) names.push_back(e.name);
    EXPECT_EQ(names, (Lines{"level_achieved_lv10", "level_achieved_lv30"}));
}

TEST_F(AnalyticsReporterTest, EveryEventLineToTheCharacter) {
    reporter.ReportLevelFailed(3, "HitWall");
    reporter.ReportRewardContinue(12);
    reporter.ReportRewardCoinOnClear(4);
    reporter.ReportRewardCoinOnSkin();
    reporter.ReportRewardNewSkin();
    reporter.ReportGiveSkin("Default", AnalyticsReporter::SkinRoute::ChestRoom);
    reporter.ReportGiveSkin("Cat", AnalyticsReporter::SkinRoute::CoinUnlock);
    EXPECT_EQ(AnalyticsLines(), (Lines{
                                    R"([Analytics] log_level_failed: {"level":"3","reason":"HitWall"})",
                                    R"([Analytics] reward_continue: {"level":"12"})",
                                    R"([Analytics] reward_coin_on_clear: {"level":"4"})",
                                    "[Analytics] reward_coin_on_skin",
                                    "[Analytics] reward_new_skin",
                                    R"([Analytics] give_skin: {"code":"Default","route":"ChestRoom"})",
                                    R"([Analytics] give_skin: {"code":"Cat","route":"CoinUnlock"})",
                                }));
    ASSERT_EQ(sdk.events().size(), 7u);
    EXPECT_EQ(sdk.events()[0].name, "log_level_failed");
    // The log line quotes the level as "3", while the sdk still gets it as a 64-bit integer.
    EXPECT_EQ(sdk.events()[0].parameters, (std::vector<platform::AnalyticsSdkParameter>{
                                              {"level", std::int64_t{3}}, {"reason", std::string("HitWall")}}));
    EXPECT_EQ(sdk.events()[5].parameters[1], platform::AnalyticsSdkParameter("route", std::string("ChestRoom")));
}

TEST(AnalyticsReporterNamesTest, SkinRouteNames) {
    using R = AnalyticsReporter::SkinRoute;
    EXPECT_EQ(AnalyticsReporter::ToString(R::CoinUnlock), "CoinUnlock");
    EXPECT_EQ(AnalyticsReporter::ToString(R::RewardUnlock), "RewardUnlock");
    EXPECT_EQ(AnalyticsReporter::ToString(R::ChestRoom), "ChestRoom");
    EXPECT_EQ(AnalyticsReporter::ToString(R::NewSkin), "NewSkin");
    // Pins the number behind the last name, so reordering the enumerators or inserting one before
    // it fails here.
    EXPECT_EQ(static_cast<int>(R::NewSkin), 3);
}

TEST(AnalyticsReporterNamesTest, JsonRendering) {
    const std::vector<AnalyticsParameter> three{AnalyticsParameter("a", 1), AnalyticsParameter("b", 0.5),
                                                AnalyticsParameter("c", "x")};
    // Numbers are quoted like strings, and the pairs keep the order of the vector.
    EXPECT_EQ(AnalyticsReporter::ToJson(three), R"({"a":"1","b":"0.5","c":"x"})");
    EXPECT_EQ(AnalyticsReporter::ToJson({}), "{}");
}

}  // namespace
}  // namespace clackway
