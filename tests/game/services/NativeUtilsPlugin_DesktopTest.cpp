/*
 * Checks the desktop plugin, which keeps toasts, alerts and review dialogs in lists that a test
 * can read and answer. Calls enter through the static NativeUtils and Toast functions and are then
 * inspected on the active plugin. That plugin is shared by the whole process, so the fixture
 * resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "game/services/NativeUtils.h"
#include "game/services/NativeUtilsPlugin_Desktop.h"
#include "game/services/Toast.h"

namespace clackway {
namespace {

class NativeUtilsDesktopTest : public ::testing::Test {
protected:
    // Resetting before the test drops whatever an earlier one left. Resetting afterwards matters
    // as well: a test may install an opener that refers to its own local variables, which are gone
    // by then.
    NativeUtilsDesktopTest() { NativeUtils::ResetPlugin(); }
    ~NativeUtilsDesktopTest() override { NativeUtils::ResetPlugin(); }

    // Looks the plugin up on every call, so that no test holds a reference across a reset.
    NativeUtilsPlugin_Desktop& desktop() {
        NativeUtilsPlugin_Desktop* active = NativeUtilsPlugin_Desktop::Active();
        EXPECT_NE(active, nullptr);
        return *active;
    }

    engine::LogCapture log;
};

TEST_F(NativeUtilsDesktopTest, ToastsAreLoggedAndKept) {
    Toast::Show("Press BACK again to exit", Toast::LENGTH_SHORT);
    Toast::Show("Saved", Toast::LENGTH_LONG);
    // This must stop the test on failure, because the next lines index into the list.
    ASSERT_EQ(desktop().toasts().size(), 2u);
    EXPECT_EQ(desktop().toasts()[0].text, "Press BACK again to exit");
    EXPECT_EQ(desktop().toasts()[0].length, Toast::LENGTH_SHORT);
    EXPECT_EQ(desktop().toasts()[1].length, Toast::LENGTH_LONG);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[NativeUtils] toast (short): Press BACK again to exit"));
}

TEST_F(NativeUtilsDesktopTest, ReviewDialogWaitsForAnAnswerFromOutside) {
    std::vector<std::string> events;
    desktop().setUrlOpener([&](std::string_view url) { events.push_back("open " + std::string(url)); });
    // Opens a new dialog on each call, with all answers going to the same event list. Callers
    // clear that list between rounds.
    auto ask = [&] {
        NativeUtils::OpenReviewDialog("Enjoying Clackway ?", "", "Yes", "No",
                                      [&](bool ok) { events.push_back(ok ? "true" : "false"); });
    };
    const std::string store = NativeUtilsPlugin::StorePageUrl(NativeUtils::applicationIdentifier());

    ask();
    ASSERT_TRUE(desktop().hasReviewDialog());
    EXPECT_EQ(desktop().reviewDialogs().back().title, "Enjoying Clackway ?");
    EXPECT_EQ(desktop().reviewDialogs().back().okButton, "Yes");
    EXPECT_EQ(desktop().reviewDialogs().back().appId, NativeUtils::applicationIdentifier());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(desktop().AnswerReviewDialog(true));
    // The store page opens before the callback hears true. The address is also kept in openedUrls
    // although a custom opener is installed.
    EXPECT_EQ(events, (std::vector<std::string>{"open " + store, "true"}));
    EXPECT_EQ(desktop().openedUrls(), std::vector<std::string>{store});

    events.clear();
    ask();
    EXPECT_TRUE(desktop().AnswerReviewDialog(false));
    EXPECT_EQ(events, std::vector<std::string>{"false"});

    events.clear();
    ask();
    EXPECT_TRUE(desktop().DismissReviewDialog());
    EXPECT_TRUE(events.empty()) << "a dialog closed without a button answers nothing";
    EXPECT_FALSE(desktop().hasReviewDialog());
    // The dismissed dialog is no longer pending, so neither a late answer nor a second dismissal
    // finds anything to act on.
    EXPECT_FALSE(desktop().AnswerReviewDialog(true));
    EXPECT_FALSE(desktop().DismissReviewDialog());
}

TEST_F(NativeUtilsDesktopTest, AnswersFromTheEnginesOwnInformation) {
    engine::Engine engine;
    engine::ui::Screen::SetResolution(1280.0f, 720.0f);
    // Width and height follow the screen resolution one to one, since the scale is 1: 1280 pixels
    // are 1280 units.
    EXPECT_FLOAT_EQ(NativeUtils::GetWidth(), 1280.0f);
    EXPECT_FLOAT_EQ(NativeUtils::GetHeight(), 720.0f);
    EXPECT_FLOAT_EQ(NativeUtils::GetScale(), 1.0f);
    EXPECT_FALSE(NativeUtils::IsHapticFeedbackSupported());
    EXPECT_FALSE(NativeUtils::GetVersion().empty());
    // The desktop gives the same text for version and build number, unlike the phone.
    EXPECT_EQ(NativeUtils::GetBuildNumber(), NativeUtils::GetVersion());
    EXPECT_FALSE(NativeUtils::GetDataDirectory().empty());
    EXPECT_FALSE(NativeUtils::GetLanguage().empty());

    NativeUtils::Alert("Title", "Message");
    ASSERT_EQ(desktop().alerts().size(), 1u);
    // Closing succeeds once for the single alert and then returns false, because none is open.
    EXPECT_TRUE(desktop().CloseAlert());
    EXPECT_FALSE(desktop().CloseAlert());
}

}  // namespace
}  // namespace clackway
