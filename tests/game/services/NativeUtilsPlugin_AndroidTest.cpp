/*
 * Runs the Android plugin against a fake phone bridge that records platform calls as lines of
 * text, so a test passes when the right calls were made in the right order. The fixture shares the
 * bridge, the plugin and an event list among the checks of one test. A test sets the API level on
 * the bridge before it calls the plugin, then filters the recorded calls by prefix. Work posted to
 * the user interface thread waits for RunUiThread, and dialog buttons answer only when Click is
 * given their listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/services/NativeUtilsPlugin_Android.h"
#include "tests/game/services/FakePhoneBridge.h"

namespace clackway {
namespace {

using Type = NativeUtils::FeedbackType;
using Strings = std::vector<std::string>;

class NativeUtilsPluginAndroidTest : public ::testing::Test {
protected:
    // The bridge and the event list stand before the plugin because the plugin is built from both.
    // Members are destroyed in reverse order, so the plugin goes first and never outlives what it
    // uses.
    testing::FakePhoneBridge bridge;
    Strings events;  // what the game side saw, interleaved with opened addresses
    NativeUtilsPlugin_Android plugin{bridge,
                                     [this](std::string_view url) { events.push_back("open " + std::string(url)); }};
};

// One row of the haptics table. The expected list is compared whole, so an empty one means that no
// vibrator call may be made.
struct HapticCase {
    Type type;
    std::int32_t apiLevel;
    Strings vibration;
};

class AndroidHapticsTest : public NativeUtilsPluginAndroidTest, public ::testing::WithParamInterface<HapticCase> {};

// Effect creation and vibration are filtered together, which pins their order and makes a second
// vibration fail the test.
TEST_P(AndroidHapticsTest, PlaysTheFeedbacksPatternOnceThroughTheCallTheApiLevelOffers) {
    bridge.apiLevel = GetParam().apiLevel;
    plugin.HapticFeedback(GetParam().type);
    EXPECT_EQ(bridge.CallsStartingWith({"vibrator.", "VibrationEffect."}), GetParam().vibration);
}

// One-shot effects and waveforms reach vibrate through different bridge calls. The second is
// recorded with its method signature, so the two strings are not interchangeable.
constexpr const char* ONE_SHOT_EFFECT = "vibrator.vibrate(effect)";
constexpr const char* RAW_EFFECT = "vibrator.vibrate:(Landroid/os/VibrationEffect;)V(effect)";
// The pattern alternates pause and vibration in milliseconds, starting with a pause, and -1 means
// no repeat. For example, [0,5,100,5] starts at once, vibrates 5 ms, rests 100 ms and vibrates 5
// ms again.
std::string Waveform(const char* pattern) {
    return std::string("VibrationEffect.createWaveform:([JI)Landroid/os/VibrationEffect;(") + pattern + ", -1)";
}

// ImpactHeavy and NotificationError appear at both 25 and 26 because VibrationEffect is used from
// 26 on, while 25 takes the plain duration or pattern. The last row casts 99, which is outside the
// named kinds, and expects silence rather than a fallback vibration.
INSTANTIATE_TEST_SUITE_P(
    Patterns, AndroidHapticsTest,
    ::testing::Values(HapticCase{Type::ImpactLight, 26, {"VibrationEffect.createOneShot(1L, -1)", ONE_SHOT_EFFECT}},
                      HapticCase{Type::Selection, 26, {"VibrationEffect.createOneShot(1L, -1)", ONE_SHOT_EFFECT}},
                      HapticCase{Type::ImpactMedium, 26, {"VibrationEffect.createOneShot(5L, -1)", ONE_SHOT_EFFECT}},
                      HapticCase{Type::ImpactHeavy, 26, {"VibrationEffect.createOneShot(10L, -1)", ONE_SHOT_EFFECT}},
                      HapticCase{Type::ImpactHeavy, 25, {"vibrator.vibrate(10L)"}},
                      HapticCase{Type::NotificationSuccess, 26, {Waveform("[0,5,100,5]"), RAW_EFFECT}},
                      HapticCase{Type::NotificationWarning, 30, {Waveform("[0,5,200,5]"), RAW_EFFECT}},
                      HapticCase{Type::NotificationError, 26, {Waveform("[0,5,50,5,50,5]"), RAW_EFFECT}},
                      HapticCase{Type::NotificationError, 25, {"vibrator.vibrate([0,5,50,5,50,5], -1)"}},
                      HapticCase{static_cast<Type>(99), 30, {}}));

// Sizes are divided by the density: at scale 3, a width of 360 units stands for 1080 pixels and a
// height of 780 for 2340.
TEST_F(NativeUtilsPluginAndroidTest, DisplayMetricsAreReadAfreshInDensityIndependentUnits) {
    EXPECT_FLOAT_EQ(plugin.GetWidth(), 360.0f);
    EXPECT_FLOAT_EQ(plugin.GetHeight(), 780.0f);
    EXPECT_FLOAT_EQ(plugin.GetScale(), 3.0f);
    // Three getters must cause three reads. A cached result would lower this count and could go
    // stale when the display changes.
    EXPECT_EQ(bridge.CallsStartingWith({"display."}).size(), 3u);
    EXPECT_EQ(bridge.CallsStartingWith({"display."}).front(), "display.getRealMetrics(metrics)");

    // Below the level that offers getRealMetrics the plugin falls back to getMetrics. The record
    // is cleared first so that the three earlier reads don't count, and the safe area is zero at
    // this level.
    bridge.apiLevel = 16;
    bridge.calls.clear();
    plugin.GetScale();
    EXPECT_EQ(bridge.CallsStartingWith({"display."}), Strings{"display.getMetrics(metrics)"});
    EXPECT_FLOAT_EQ(plugin.GetSafeAreaTop(), 0.0f);
    EXPECT_FLOAT_EQ(plugin.GetSafeAreaBottom(), 0.0f);
}

TEST_F(NativeUtilsPluginAndroidTest, PackageDirectoriesAndLanguageComeFromTheActivity) {
    EXPECT_EQ(plugin.GetVersion(), "2.3.1");
    EXPECT_EQ(plugin.GetBuildNumber(), "231");
    // Only the latest package lookup is compared, so the test does not fix how many lookups the
    // two getters make.
    EXPECT_EQ(bridge.CallsStartingWith({"packageManager."}).back(),
              "packageManager.getPackageInfo(\"com.example.fake\", 0)");
    EXPECT_EQ(plugin.GetDataDirectory(), "/data/user/0/com.example.fake/files");
    EXPECT_EQ(plugin.GetCacheDirectory(), "/data/user/0/com.example.fake/cache");
    EXPECT_EQ(plugin.GetLanguage(), "de");
    EXPECT_TRUE(plugin.IsHapticFeedbackSupported());
}

TEST_F(NativeUtilsPluginAndroidTest, ReviewDialogButtonsAnswerThroughTheCallback) {
    plugin.OpenReviewDialog("com.example.fake", "Enjoying?", "Rate us", "Yes", "No",
                            [this](bool ok) { events.push_back(ok ? "callback true" : "callback false"); });
    // The dialog must be fully built before show, and showing it answers nothing: the events stay
    // empty until a button is clicked.
    EXPECT_EQ(bridge.CallsStartingWith({"new android.app", "builder."}),
              (Strings{"new android.app.AlertDialog$Builder(activity)", "builder.setTitle(\"Enjoying?\")",
                       "builder.setMessage(\"Rate us\")",
                       "builder.setPositiveButton(\"Yes\", proxy<DialogInterface$OnClickListener>)",
                       "builder.setNegativeButton(\"No\", proxy<DialogInterface$OnClickListener>)", "builder.show()"}));
    EXPECT_TRUE(events.empty());

    // Android passes -1 for the positive button and -2 for the negative one. Yes opens the store
    // page before it runs the callback, and No runs the callback alone.
    bridge.Click(bridge.ListenerOf("Yes"), -1);
    EXPECT_EQ(events,
              (Strings{"open https://play.google.com/store/apps/details?id=com.example.fake", "callback true"}));
    events.clear();
    bridge.Click(bridge.ListenerOf("No"), -2);
    EXPECT_EQ(events, Strings{"callback false"});

    // A null callback is allowed: Yes still opens the store and No does nothing. The missing
    // callback line also shows that the clicks reached the second dialog, not the first.
    plugin.OpenReviewDialog("com.example.fake", "t", "m", "Yes", "No", nullptr);
    events.clear();
    bridge.Click(bridge.ListenerOf("Yes"), -1);
    bridge.Click(bridge.ListenerOf("No"), -2);
    EXPECT_EQ(events, Strings{"open https://play.google.com/store/apps/details?id=com.example.fake"});
}

TEST_F(NativeUtilsPluginAndroidTest, AlertHasOneOkButtonThatOnlyCloses) {
    plugin.Alert("Title", "Message");
    // The null listener means that pressing OK runs no game code. The filter covers the negative
    // button too, so adding one would fail here.
    EXPECT_EQ(bridge.CallsStartingWith({"builder.setPositiveButton", "builder.setNegativeButton"}),
              Strings{"builder.setPositiveButton(\"OK\", null)"});
}

TEST_F(NativeUtilsPluginAndroidTest, ToastIsMadeOnTheUserInterfaceThread) {
    plugin.ShowToast("Press BACK again to exit", 0);
    EXPECT_EQ(bridge.CallsStartingWith({"activity.runOnUiThread"}), Strings{"activity.runOnUiThread(runnable)"});
    EXPECT_TRUE(bridge.CallsStartingWith({"Toast.", "toast."}).empty()) << "nothing is built on the game thread";

    // Running the queued work creates the text, then the toast, then shows it. The length 0 given
    // to ShowToast arrives unchanged.
    bridge.RunUiThread();
    EXPECT_EQ(bridge.CallsStartingWith({"new java.lang.String", "Toast.", "toast."}),
              (Strings{"new java.lang.String(\"Press BACK again to exit\")",
                       "Toast.makeText(appContext, \"Press BACK again to exit\", 0)", "toast.show()"}));
}

TEST_F(NativeUtilsPluginAndroidTest, WebViewAndStorePageUseTheUrlOpener) {
    plugin.ShowWebView("https://example.com/privacy");
    plugin.OpenReview("com.example.fake");
    EXPECT_EQ(events, (Strings{"open https://example.com/privacy",
                               "open https://play.google.com/store/apps/details?id=com.example.fake"}));
    // A missing opener is refused at construction, not later when the first address is opened.
    EXPECT_THROW(NativeUtilsPlugin_Android(bridge, nullptr), engine::ArgumentError);
}

}  // namespace
}  // namespace clackway
