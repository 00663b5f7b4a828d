/*
 * Checks the debug switches as observable values: their defaults, the replay of the current value
 * on subscribing, and the independence of the switches from one another. Each setting has a plain
 * getter, a setter and a reactive property, and a setter call must show through both of the
 * others.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/services/DebugSettings.h"

namespace clackway {
namespace {

TEST(DebugSettingsTest, Defaults) {
    const DebugSettings settings;
    EXPECT_EQ(settings.levelThemeNumber(), 0);
    EXPECT_FALSE(settings.enableGreenback());
    EXPECT_TRUE(settings.enableHeaderUI());
    EXPECT_TRUE(settings.enableGuideUI());
    EXPECT_TRUE(settings.enableSkinButton());
    EXPECT_TRUE(settings.enableGuideArrow());
    EXPECT_TRUE(settings.enableTapToDefeat());
    EXPECT_TRUE(settings.enableLevelClearedUI());
    EXPECT_EQ(settings.LevelThemeNumber().value(), 0);
    EXPECT_TRUE(settings.EnableLevelClearedUI().value());
}

// Subscribing delivers the default 0 at once, then 3 and 6 follow; the repeated 3 adds nothing, so
// three calls give two changes.
TEST(DebugSettingsTest, SubscribersGetTheCurrentValueThenEveryChange) {
    DebugSettings settings;
    std::vector<int> themes;
    auto sub = settings.LevelThemeNumber().Subscribe([&](const std::int32_t& v) { themes.push_back(v); });
    settings.setLevelThemeNumber(3);
    settings.setLevelThemeNumber(3);  // unchanged: no notification
    settings.setLevelThemeNumber(6);
    EXPECT_EQ(themes, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(settings.levelThemeNumber(), 6);
}

TEST(DebugSettingsTest, EachSwitchNotifiesOnlyItsOwnSubscribers) {
    using Getter = const engine::rx::ReadOnlyReactiveProperty<bool>& (DebugSettings::*)() const;
    using Setter = void (DebugSettings::*)(bool);
    // Pairs each boolean property with its setter, so one loop can test them all. A new switch
    // needs a row here to be covered; the theme number is an integer and does not fit these types.
    const std::vector<std::pair<Getter, Setter>> switches{
        {&DebugSettings::EnableGreenback, &DebugSettings::setEnableGreenback},
        {&DebugSettings::EnableHeaderUI, &DebugSettings::setEnableHeaderUI},
        {&DebugSettings::EnableGuideUI, &DebugSettings::setEnableGuideUI},
        {&DebugSettings::EnableSkinButton, &DebugSettings::setEnableSkinButton},
        {&DebugSettings::EnableGuideArrow, &DebugSettings::setEnableGuideArrow},
        {&DebugSettings::EnableTapToDefeat, &DebugSettings::setEnableTapToDefeat},
        {&DebugSettings::EnableLevelClearedUI, &DebugSettings::setEnableLevelClearedUI},
    };
    for (std::size_t i = 0; i < switches.size(); ++i) {
        // Fresh settings for each round keep the earlier flips out of the counts.
        DebugSettings settings;
        std::vector<std::vector<bool>> seen(switches.size());
        std::vector<engine::rx::Subscription> subs;
        // The observers capture j by value, since the loop variable changes after they are stored,
        // and seen by reference, since they write to it.
        for (std::size_t j = 0; j < switches.size(); ++j)
            subs.push_back(
                (settings.*switches[j].first)().Subscribe([&seen, j](const bool& v) { seen[j].push_back(v); }));
        // Reading the start value first makes the flip a real change whatever the default is;
        // greenback starts off and the others on.
        const bool initial = (settings.*switches[i].first)().value();
        (settings.*switches[i].second)(!initial);
        // The flipped switch has seen its initial value and the change, so 2; the others have only
        // the initial value, so 1.
        for (std::size_t j = 0; j < switches.size(); ++j)
            EXPECT_EQ(seen[j].size(), j == i ? 2u : 1u) << "switch " << i << " observed " << j;
        EXPECT_EQ(seen[i].back(), !initial);
    }
}

}  // namespace
}  // namespace clackway
