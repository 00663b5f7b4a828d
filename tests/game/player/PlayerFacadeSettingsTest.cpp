#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/player/PlayerFacade.h"

namespace clackway {
namespace {

using Settings = PlayerFacade::Settings;

TEST(PlayerFacadeSettingsTest, EmptyBlankOrEmptyObjectGivesNoRecordAndNoError) {
    engine::LogCapture log;
    for (const char* text : {"", "   ", " \t\n", "{}", " { }\n"})
        EXPECT_FALSE(Settings::FromJSON(text)) << '"' << text << '"';
    EXPECT_TRUE(log.lines().empty());
}

TEST(PlayerFacadeSettingsTest, FreshRecordDefaults) {
    const Settings fresh;
    EXPECT_EQ(fresh.maxDegreesDeltaPerSec(), 180.0f);
    EXPECT_EQ(fresh.minMoveSpeed(), 0.0f);
    EXPECT_EQ(fresh.distanceBetweenDominoes(), 0.0f);
}

TEST(PlayerFacadeSettingsTest, OnlySpacingSetLeavesEveryOtherFieldAtTheFreshValue) {
    const auto settings = Settings::FromJSON(R"({"_distanceBetweenDominoes": 0.3})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(*settings, Settings(0, 0, 0, 0, 0, 180, 0.3f));
}

TEST(PlayerFacadeSettingsTest, EveryMemberSetsItsField) {
    const auto settings = Settings::FromJSON(
        R"({"_minMoveSpeed":1,"_maxMoveSpeed":2,"_minSwipeDistance":3,"_maxSwipeDistance":4,
            "_maxInputDistanceBetweenStartAndCurrent":5,"_maxDegreesDeltaPerSec":6,"_distanceBetweenDominoes":7,
            "_unknown":"ignored"})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(*settings, Settings(1, 2, 3, 4, 5, 6, 7));
}

TEST(PlayerFacadeSettingsTest, UnreadableTextLogsAnErrorAndGivesNoRecord) {
    engine::Log::SetConsoleEnabled(false);
    // Remote text nested a hundred thousand deep must not reach a recursive print of the tree.
    const std::string deep = "{\"_maxMoveSpeed\":" + std::string(100000, '[');
    for (const std::string& text :
         {std::string("{not json"), std::string("[1,2]"), std::string("42"), std::string(R"({"_maxMoveSpeed":"fast"})"),
          std::string(R"({"_minMoveSpeed":null})"), std::string(R"({"_maxMoveSpeed":1e300})"),
          std::string(R"({"_maxMoveSpeed":1e400})"), deep}) {
        engine::LogCapture log;
        EXPECT_FALSE(Settings::FromJSON(text)) << text;
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    }
    engine::Log::SetConsoleEnabled(true);
}

// The remote record is held to the settings asset's rules: one that breaks them is ignored with an error naming the
// member, and the asset's record stays in force.
TEST(PlayerFacadeSettingsTest, ARecordBreakingTheSharedRulesIsRefusedNamingTheMember) {
    engine::Log::SetConsoleEnabled(false);
    const struct {
        const char* json;
        const char* member;
    } cases[] = {
        {R"({"_distanceBetweenDominoes": 0})", "_distanceBetweenDominoes"},
        {R"({"_distanceBetweenDominoes": -0.3})", "_distanceBetweenDominoes"},
        {R"({"_maxMoveSpeed": 4})", "_distanceBetweenDominoes"},  // the spacing left at its fresh 0
        {R"({"_minMoveSpeed": -1, "_distanceBetweenDominoes": 0.3})", "_minMoveSpeed"},
        {R"({"_maxMoveSpeed": -4, "_distanceBetweenDominoes": 0.3})", "_maxMoveSpeed"},
        {R"({"_maxDegreesDeltaPerSec": -90, "_distanceBetweenDominoes": 0.3})", "_maxDegreesDeltaPerSec"},
        {R"({"_minSwipeDistance": 20, "_maxSwipeDistance": 10, "_distanceBetweenDominoes": 0.3})", "_minSwipeDistance"},
        {R"({"_minSwipeDistance": 5, "_distanceBetweenDominoes": 0.3})", "_minSwipeDistance"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(Settings::FromJSON(c.json)) << c.json;
        ASSERT_EQ(log.lines().size(), 1u) << c.json;
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(c.member), std::string::npos) << log.lines()[0].text;
    }
    engine::Log::SetConsoleEnabled(true);

    // At the edges the record stands: speeds of 0 and a dead zone as long as the steering length of top speed.
    const auto edge = Settings::FromJSON(R"({"_minSwipeDistance": 10, "_maxSwipeDistance": 10,
                                            "_distanceBetweenDominoes": 0.01})");
    ASSERT_TRUE(edge);
    EXPECT_FALSE(edge->FirstFault());
}

}  // namespace
}  // namespace clackway
