// The application's start and its back key: the first start recorded once, the saved key count clamped in
// memory only, and the back key quitting only when pressed twice within 2 seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Input.h"
#include "engine/save/StoredSettings.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/SceneLoader.h"
#include "game/progression/ApplicationSaveData.h"
#include "game/progression/SkinSaveData.h"
#include "game/scenes/GameApplication.h"
#include "game/scenes/GameScene.h"
#include "game/services/NativeUtilsPlugin_Desktop.h"
#include "game/services/Toast.h"
#include "platform/AnalyticsSdk.h"
#include "tests/support/GameHarness.h"

namespace clackway::testing {
namespace {

// Each test drives a GameHarness through launch and input, then reads the result from process-wide
// singletons, the stored files or the recorded signals and toasts. The harness has to exist before
// saved data is prepared or the game launched. This helper counts the "install" events now held by
// the analytics singleton, so a restart that empties that log brings the count back to 0.
std::size_t InstallEvents() {
    const auto& events = platform::AnalyticsSdk::Instance().events();
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [](const auto& e) { return e.name == "install"; }));
}

TEST(FlowStartUpTest, TheFirstStartIsRecordedOnceAndLaterStartsSendNothing) {
    GameHarness game("FlowStartUpFirst");
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    const std::string version = ApplicationSaveData::Instance().installVersion();
    ASSERT_FALSE(version.empty());
    EXPECT_TRUE(engine::save::StoredSettings::Instance().HasKey("velorinkit_install_version"));
    // This reference is also read after the restart below, so both halves of the test look at the
    // same singleton.
    const platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::Instance();
    EXPECT_EQ(sdk.userProperty("install_version"), version);
    const std::optional<std::string> time = sdk.userProperty("install_time");
    ASSERT_TRUE(time.has_value());
    // Ten characters, all digits, leave no room for a sign, a decimal point or a unit; the exact
    // time is not compared.
    EXPECT_EQ(time->size(), 10u) << *time;
    EXPECT_TRUE(std::all_of(time->begin(), time->end(), [](char ch) { return ch >= '0' && ch <= '9'; })) << *time;
    EXPECT_EQ(InstallEvents(), 1u);

    ASSERT_TRUE(game.RestartToGame()) << game.DescribeScenes();
    EXPECT_EQ(ApplicationSaveData::Instance().installVersion(), version);
    EXPECT_FALSE(sdk.userProperty("install_version").has_value());
    EXPECT_FALSE(sdk.userProperty("install_time").has_value());
    EXPECT_EQ(InstallEvents(), 0u);
}

TEST(FlowStartUpTest, ASavedKeyCountOfSixIsThreeInMemoryAndWrittenOnlyWithTheNextSave) {
    GameHarness game("FlowStartUpKeys");
    SkinSaveData::Instance().setKeyCount(6);
    // The six has to be in the file before the launch, since the checks below compare the stored
    // number with the one in memory.
    SkinSaveData::Instance().Save();
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    EXPECT_EQ(SkinSaveData::Instance().keyCount(), 3);
    // The file still holds 6 while memory holds 3, which shows that the launch does not write the
    // clamped value back.
    EXPECT_EQ(game.StoredNumber("Skin", "_keyCount"), 6);

    // Level 1 has no key: the clear saves the clamped count.
    ASSERT_TRUE(game.SteerToTapPrompt()) << game.DescribeScenes();
    EXPECT_EQ(game.StoredNumber("Skin", "_keyCount"), 6);
    ASSERT_TRUE(game.Tap(GameSceneLoader::SCENE_NAME, GameSceneObjects::TAP_TO_DEFEAT_AREA));
    // The limit is 1800 frames, so a clear that never comes fails the test instead of hanging it.
    ASSERT_TRUE(game.StepUntil([&] { return !game.signals<LevelClearedSignal>().empty(); }, 60 * 30));
    EXPECT_EQ(game.signals<LevelClearedSignal>().last().totalKeyCount(), 3);
    EXPECT_EQ(game.StoredNumber("Skin", "_keyCount"), 3);
}

struct BackCase {
    const char* name;
    // Frames between the presses; 0: a single press.
    int gapFrames;
    bool quits;
    // Total over the whole case, the first press included: 1 with quits set means the second press
    // quit without a new toast.
    std::size_t toasts;
};

class FlowBackKeyTest : public ::testing::TestWithParam<BackCase> {};

TEST_P(FlowBackKeyTest, TheBackKeyQuitsOnlyWhenPressedTwiceWithinTwoSeconds) {
    const BackCase c = GetParam();
    GameHarness game(std::string("FlowBackKey") + c.name);
    ASSERT_TRUE(game.LaunchToGame()) << game.DescribeScenes();
    // Toasts shown during the launch must not count towards the totals below.
    game.native().ClearToasts();

    engine::Input::PressBackKey();
    game.Step(2);
    ASSERT_EQ(game.native().toasts().size(), 1u);
    EXPECT_EQ(game.native().toasts()[0].text, "Press BACK again to exit");
    EXPECT_EQ(game.native().toasts()[0].length, Toast::LENGTH_SHORT);
    if (c.gapFrames > 0) {
        // Two frames have already run since the first press, so a gap of 30 steps 28 more. A gap
        // must therefore be 0 or at least 2.
        game.Step(c.gapFrames - 2);
        engine::Input::PressBackKey();
    }
    // Three seconds outlast the two-second window, so a late quit or an extra toast would still be
    // caught.
    game.Step(3 * 60);
    EXPECT_EQ(game.app().quitRequested(), c.quits);
    EXPECT_EQ(game.native().toasts().size(), c.toasts);
}

// At 60 frames a second, 115 frames are about 1.92 seconds, just inside the window, and 130 are
// about 2.17, just outside. The name becomes both the test's suffix and part of the harness name,
// so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Presses, FlowBackKeyTest,
                         ::testing::Values(BackCase{"Once", 0, false, 1}, BackCase{"TwiceQuickly", 30, true, 1},
                                           BackCase{"TwiceJustInTime", 115, true, 1},
                                           BackCase{"TwiceTwoSecondsApart", 2 * 60 + 10, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clackway::testing
