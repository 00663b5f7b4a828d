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

}  // namespace
}  // namespace clackway
