/*
 * Checks the global haptics switch and the mapping of feedback kinds, with the Android plugin
 * running on a fake phone. A feedback passes from TapticEngine through NativeUtils to the plugin,
 * and the test counts the vibrations the bridge recorded. The plugin and the switch are both
 * static, so each has to be put back after a test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/AnimatorHaptic.h"
#include "game/services/NativeUtils.h"
#include "game/services/NativeUtilsPlugin_Android.h"
#include "game/services/TapticEngine.h"
#include "tests/game/services/FakePhoneBridge.h"

namespace clackway {
namespace {

class TapticEngineTest : public ::testing::Test {
protected:
    TapticEngineTest() {
        // These tests open no address, but the plugin refuses a null opener, so it gets one that
        // does nothing.
        NativeUtils::SetPlugin(std::make_unique<NativeUtilsPlugin_Android>(bridge, [](std::string_view) {}));
    }
    ~TapticEngineTest() override {
        // The destructor body runs before the bridge is destroyed, so the plugin that uses it is
        // removed in time. The switch is reset because some tests leave it off.
        NativeUtils::ResetPlugin();
        TapticEngine::Reset();
    }
    // Matches only the vibrate calls and not the creation of effects, so one feedback counts as
    // one.
    std::vector<std::string> Vibrations() const { return bridge.CallsStartingWith({"vibrator.vibrate"}); }

    testing::FakePhoneBridge bridge;
};

TEST_F(TapticEngineTest, TheSwitchDecidesWhetherAFeedbackVibrates) {
    EXPECT_TRUE(TapticEngine::enabled());
    TapticEngine::setEnabled(false);
    TapticEngine::Feedback(TapticEngine::FeedbackType::ImpactHeavy);
    EXPECT_TRUE(Vibrations().empty());

    TapticEngine::setEnabled(true);
    TapticEngine::Feedback(TapticEngine::FeedbackType::ImpactHeavy);
    // Exactly one effect is expected: the feedback suppressed earlier is dropped, not played once
    // the switch is back on.
    EXPECT_EQ(bridge.CallsStartingWith({"VibrationEffect.createOneShot"}),
              std::vector<std::string>{"VibrationEffect.createOneShot(10L, -1)"});
    EXPECT_EQ(Vibrations().size(), 1u);
}

TEST_F(TapticEngineTest, EveryKindMapsToTheNativeKindOfTheSameName) {
    // Walks the values 0 to 6 and compares numbers, so both enumerations must keep the same order.
    for (std::int32_t v = 0; v <= 6; ++v) {
        const auto type = static_cast<TapticEngine::FeedbackType>(v);
        EXPECT_EQ(static_cast<std::int32_t>(TapticEngine::ToNative(type)), v);
    }
    bridge.calls.clear();
    TapticEngine::Feedback(TapticEngine::FeedbackType::NotificationSuccess);
    // A waveform tells the success pattern apart from the impacts, which play one-shot effects.
    EXPECT_EQ(bridge.CallsStartingWith({"VibrationEffect.createWaveform"}).size(), 1u);
}

TEST_F(TapticEngineTest, AnimationEventsPlayThroughTheSwitch) {
    engine::Engine engine;
    auto& haptic = engine::GameObject::Create("Animated").AddComponent<AnimatorHaptic>();
    haptic.Feedback(TapticEngine::FeedbackType::ImpactMedium);
    EXPECT_EQ(Vibrations().size(), 1u);
    TapticEngine::setEnabled(false);
    // The count stays at 1: the component obeys the same switch as a direct call.
    haptic.Feedback(TapticEngine::FeedbackType::ImpactMedium);
    EXPECT_EQ(Vibrations().size(), 1u);
}

// Uses no fixture, so the default plugin is in place. The switch is still on, which shows that
// missing support, not the switch, keeps the feedback silent.
TEST(TapticEngineDesktopTest, TheDesktopHasNoHapticsSoFeedbackDoesNothing) {
    NativeUtils::ResetPlugin();
    EXPECT_FALSE(TapticEngine::isSupported());
    EXPECT_TRUE(TapticEngine::enabled());
    TapticEngine::Feedback(TapticEngine::FeedbackType::ImpactHeavy);  // nothing to reach, nothing thrown
}

}  // namespace
}  // namespace clackway
