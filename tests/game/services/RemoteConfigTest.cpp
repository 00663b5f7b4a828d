/*
 * Pins the default remote configuration and checks that its implementations agree on it. One
 * checklist reads the values through the common interface and is run on the defaults, the normal
 * configuration and the debug one. It runs again after a debug object has been changed, so a
 * setter that wrote to shared state would be caught.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigDebug.h"
#include "game/services/RemoteConfigDefaults.h"

namespace clackway {
namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

TEST(RemoteConfigDefaultsTest, KeyLevelsSkipEveryThirdFromFour) {
    const auto levels = RemoteConfigDefaults::Instance().keyLevels();
    // The list is 2 to 45 without 4, 7, 10 and so on up to 43. That is 44 numbers less 14 gaps,
    // which leaves the 30 entries expected below.
    const std::vector<std::int32_t> expected{2,  3,  5,  6,  8,  9,  11, 12, 14, 15, 17, 18, 20, 21, 23,
                                             24, 26, 27, 29, 30, 32, 33, 35, 36, 38, 39, 41, 42, 44, 45};
    EXPECT_EQ(levels, expected);
    EXPECT_TRUE(Contains(levels, 44));
    EXPECT_TRUE(Contains(levels, 45));
    // 43 is the last gap inside the range, and 46 lies just past its end.
    EXPECT_FALSE(Contains(levels, 43));
    EXPECT_FALSE(Contains(levels, 46));
}

TEST(RemoteConfigDefaultsTest, KeyLevelsAreAFreshListOnEveryRead) {
    auto first = RemoteConfigDefaults::Instance().keyLevels();
    // Emptying the list one reader received must leave later reads whole, from the defaults and
    // from a new configuration alike.
    first.clear();
    EXPECT_EQ(RemoteConfigDefaults::Instance().keyLevels().size(), 30u);
    EXPECT_EQ(RemoteConfig().keyLevels().size(), 30u);
}

// Takes the interface by const reference, so temporaries of each implementation can be passed and
// their own getters answer.
void ExpectDefaults(const IRemoteConfig& config) {
    EXPECT_TRUE(config.bumper());
    EXPECT_TRUE(config.crash());
    EXPECT_EQ(config.playerSettings(), "{}");
    EXPECT_FALSE(config.line());
    EXPECT_TRUE(config.coin());
    EXPECT_EQ(config.levelMastersIndex(), 1);
    EXPECT_TRUE(config.skinPoint());
    EXPECT_EQ(config.keyLevels(), RemoteConfigDefaults::DefaultKeyLevels());
    EXPECT_TRUE(config.doubleKeyReward());
    EXPECT_EQ(config.interstitialAdTiming(), RemoteConfig::InterstitialAdTiming::AfterLoadLevel);
    EXPECT_FALSE(config.interstitialAdWhenRetry());
}

TEST(RemoteConfigTest, EveryImplementationStartsAtTheDefaults) {
    ExpectDefaults(RemoteConfigDefaults::Instance());
    ExpectDefaults(RemoteConfig());
    ExpectDefaults(RemoteConfigDebug());
}

TEST(RemoteConfigTest, TimingNumbers) {
    // The numbers are fixed here so that reordering or inserting an enumerator cannot shift them
    // unnoticed.
    EXPECT_EQ(static_cast<int>(RemoteConfig::InterstitialAdTiming::BeforeResult), 1);
    EXPECT_EQ(static_cast<int>(RemoteConfig::InterstitialAdTiming::BeforeTopplingDomino), 2);
    EXPECT_EQ(static_cast<int>(RemoteConfig::InterstitialAdTiming::AfterLoadLevel), 3);
}

TEST(RemoteConfigDebugTest, ValuesCanBeSetWithoutTouchingTheDefaults) {
    RemoteConfigDebug config;
    config.setCoin(false);
    config.setLevelMastersIndex(0);
    // Setting the levels replaces the whole list: the result is exactly 7, a level the defaults
    // skip.
    config.setKeyLevels({7});
    config.setInterstitialAdTiming(InterstitialAdTiming::BeforeResult);
    // Player settings are kept as raw text and come back character for character.
    config.setPlayerSettings(R"({"_maxMoveSpeed":3})");
    EXPECT_FALSE(config.coin());
    EXPECT_EQ(config.levelMastersIndex(), 0);
    EXPECT_EQ(config.keyLevels(), std::vector<std::int32_t>{7});
    EXPECT_EQ(config.interstitialAdTiming(), InterstitialAdTiming::BeforeResult);
    EXPECT_EQ(config.playerSettings(), R"({"_maxMoveSpeed":3})");
    // New objects must still hold the defaults, which shows that the setters changed only their
    // own instance.
    ExpectDefaults(RemoteConfig());
    ExpectDefaults(RemoteConfigDebug());
}

}  // namespace
}  // namespace clackway
