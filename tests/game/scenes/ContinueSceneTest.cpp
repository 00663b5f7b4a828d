#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/progression/continue/ContinueButton.h"
#include "game/progression/continue/ContinueSceneLoop.h"
#include "game/scenes/ContinueScene.h"
#include "game/services/RewardBasedVideoAdButton.h"
#include "tests/game/scenes/ContinueSceneRig.h"

namespace clackway::testing {
namespace {

using State = ContinueSignal::State;
using Mode = platform::AdsKit::Mode;
constexpr std::string_view SCENE = ContinueSceneLoader::SCENE_NAME;

class ContinueSceneTest : public ::testing::Test {
protected:
    // Opens the offer as the level run loop does: on top of the game, which then stands frozen.
    void Open(ContinueSceneRig& rig) {
        rig.Open(*rig.continueLoader);
        // Frozen only once loading is done; from here the offer's delay and countdown must advance
        // on unscaled time.
        engine::Time::setTimeScale(0.0f);
        _openedAt = engine::Time::unscaledTime();
    }
    float SinceOpened() const { return engine::Time::unscaledTime() - _openedAt; }
    // Steps until the scene has unloaded itself.
    static bool StepUntilGone(ContinueSceneRig& rig, int frames) {
        // False means the frames ran out with the scene still loaded.
        return rig.game.StepUntil([&rig] { return !rig.IsLoaded(SCENE); }, frames);
    }
    static std::size_t RewardedShowings(ContinueSceneRig& rig) {
        const auto& history = rig.ads().history();
        // count_if returns a signed number; the cast lets callers compare with unsigned literals.
        return static_cast<std::size_t>(std::count_if(history.begin(), history.end(), [](const auto& record) {
            return record.kind == platform::AdsKit::AdKind::Rewarded;
        }));
    }

    // Set anew by Open, so tests that loop over modes measure from their latest opening.
    float _openedAt = 0.0f;
};

TEST_F(ContinueSceneTest, AnAdvertThatPaysAcceptsOnceAndTheSceneUnloads) {
    ContinueSceneRig rig("ContinueAccepted");
    Open(rig);
    auto& adButton = rig.Get<RewardBasedVideoAdButton>(SCENE, ContinueSceneObjects::CONTINUE_BUTTON);
    ASSERT_TRUE(rig.game.StepUntil([&adButton] { return adButton.isLoaded(); }, ContinueSceneRig::Frames(3.0f)));
    // Late in the offer, so that the advert ends after the countdown would have: the choice must stop it.
    rig.game.Step(ContinueSceneRig::Frames(3.0f - SinceOpened()));
    // Tapped about three seconds into a five-second limit.
    rig.Tap(SCENE, ContinueSceneObjects::CONTINUE_BUTTON);
    ASSERT_TRUE(rig.game.StepUntil([&rig] { return !rig.continueSignals.empty(); }, ContinueSceneRig::Frames(5.0f)));
    // A countdown left running would have rejected at five seconds, so an acceptance later than
    // that shows the tap stopped it.
    EXPECT_GT(SinceOpened(), rig.continueSettings.limitTimeSec());
    EXPECT_EQ(rig.continueSignals, std::vector<State>{State::Accepted});
    EXPECT_TRUE(StepUntilGone(rig, 10));
    // Six seconds is longer than the whole limit, enough for a stray second signal to show up.
    rig.game.Step(ContinueSceneRig::Frames(6.0f));
    EXPECT_EQ(rig.continueSignals.size(), 1u);
    ASSERT_EQ(RewardedShowings(rig), 1u);
    EXPECT_TRUE(rig.ads().history().back().rewarded);
}

TEST_F(ContinueSceneTest, AnAdvertThatFailsOrIsSkippedRejects) {
    for (Mode mode : {Mode::Fail, Mode::Skip}) {
        SCOPED_TRACE(platform::AdsKit::ModeName(mode));
        // A new rig per mode starts with empty signal lists, so the counts below belong to this
        // pass alone.
        ContinueSceneRig rig("ContinueAdvertLost", mode);
        Open(rig);
        auto& adButton = rig.Get<RewardBasedVideoAdButton>(SCENE, ContinueSceneObjects::CONTINUE_BUTTON);
        // The advert loads in both modes; it is lost only once shown.
        ASSERT_TRUE(rig.game.StepUntil([&adButton] { return adButton.isLoaded(); }, ContinueSceneRig::Frames(3.0f)));
        rig.Tap(SCENE, ContinueSceneObjects::CONTINUE_BUTTON);
        ASSERT_TRUE(
            rig.game.StepUntil([&rig] { return !rig.continueSignals.empty(); }, ContinueSceneRig::Frames(4.0f)));
        EXPECT_EQ(rig.continueSignals, std::vector<State>{State::Rejected});
        // A failed showing is expected in the history too, so both modes count one.
        EXPECT_EQ(RewardedShowings(rig), 1u);
        EXPECT_TRUE(StepUntilGone(rig, 10));
        rig.game.Step(ContinueSceneRig::Frames(6.0f));
        EXPECT_EQ(rig.continueSignals.size(), 1u);
    }
}

TEST_F(ContinueSceneTest, NoThanksRejectsFromItsFirstShowingAdvertOrNot) {
    for (Mode mode : {Mode::Ready, Mode::Never}) {
        SCOPED_TRACE(platform::AdsKit::ModeName(mode));
        ContinueSceneRig rig("ContinueNoThanks", mode);
        Open(rig);
        // Object also finds inactive objects, so the reference can be taken while the text is
        // still hidden.
        engine::GameObject& noThanks = rig.Object(SCENE, ContinueSceneObjects::NO_THANKS_TEXT);
        // Hidden during its first second: a tap there reaches nothing.
        EXPECT_FALSE(noThanks.activeSelf());
        // Tap presses at the rectangle's centre whether or not the object is active, so this lands
        // where the text will later appear.
        rig.Tap(noThanks);
        rig.game.Step(ContinueSceneRig::Frames(0.5f));
        EXPECT_TRUE(rig.continueSignals.empty());
        ASSERT_TRUE(rig.game.StepUntil([&noThanks] { return noThanks.activeSelf(); }, ContinueSceneRig::Frames(1.0f)));
        EXPECT_NEAR(SinceOpened(), ContinueSceneLoop::NO_THANKS_DELAY_SEC, 0.05f);
        rig.Tap(noThanks);
        // Tap has already stepped two frames; one more is allowed for the signal to arrive.
        rig.game.Step();
        EXPECT_EQ(rig.continueSignals, std::vector<State>{State::Rejected});
        EXPECT_EQ(RewardedShowings(rig), 0u);
        EXPECT_TRUE(StepUntilGone(rig, 10));
    }
}

TEST_F(ContinueSceneTest, TheCountdownRejectsOnRealTimeEvenWithoutAnyAdvert) {
    for (Mode mode : {Mode::Ready, Mode::Never}) {
        SCOPED_TRACE(platform::AdsKit::ModeName(mode));
        ContinueSceneRig rig("ContinueCountdown", mode);
        Open(rig);
        auto& ring = rig.Get<engine::ui::Image>(SCENE, ContinueSceneObjects::FRAME_MASK);
        // Read when the decision comes: the scene goes at the end of that frame.
        float fillAtDecision = -1.0f;
        // The starting -1 can't pass for an empty ring, so the later check also fails if this
        // callback never ran.
        engine::rx::Subscription watch = rig.bus().Subscribe<ContinueSignal>(
            [&ring, &fillAtDecision](const ContinueSignal&) { fillAtDecision = ring.fillAmount(); });
        const float limit = rig.continueSettings.limitTimeSec();
        rig.game.Step(ContinueSceneRig::Frames(limit / 2.0f));
        // After 2.5 of 5 seconds half the ring is left; the 0.02 tolerance equals 0.1 seconds of
        // countdown.
        EXPECT_NEAR(ring.fillAmount(), 0.5f, 0.02f);
        EXPECT_TRUE(rig.continueSignals.empty());
        // Allows another full limit although only about half remains, leaving the exact timing to
        // the check on the recorded time below.
        ASSERT_TRUE(
            rig.game.StepUntil([&rig] { return !rig.continueSignals.empty(); }, ContinueSceneRig::Frames(limit)));
        EXPECT_EQ(rig.continueSignals, std::vector<State>{State::Rejected});
        EXPECT_NEAR(rig.continueSignalTimes.front() - _openedAt, limit, 3 * ContinueSceneRig::FRAME);
        EXPECT_FLOAT_EQ(fillAtDecision, 0.0f);
        EXPECT_EQ(RewardedShowings(rig), 0u);
        EXPECT_TRUE(StepUntilGone(rig, 10));
    }
}

TEST(ContinueButtonTest, RingFractionIsClampedAndFillsTheRing) {
    ContinueSceneRig rig("ContinueRing");
    rig.Open(*rig.continueLoader);
    auto& button = rig.Get<ContinueButton>(SCENE, ContinueSceneObjects::CONTINUE_BUTTON);
    // Pairs of value set and value expected. NaN needs its own row because comparisons with it are
    // false, so a simple clamp could let it through.
    const std::pair<float, float> table[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& [set, expected] : table) {
        // No frame is stepped between setting and reading, so the running countdown can't
        // overwrite the value.
        button.setTimeScale(set);
        EXPECT_FLOAT_EQ(button.timeScale(), expected) << set;
        EXPECT_FLOAT_EQ(button.frameMask().fillAmount(), expected) << set;
    }
}

}  // namespace
}  // namespace clackway::testing
