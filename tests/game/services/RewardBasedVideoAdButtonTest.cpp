/*
 * Tests a button that offers a rewarded advert, using a simulated ads kit. Stepping the engine
 * also moves the kit's clock, so loading, showing and closing all happen as frames pass. The
 * button follows the kit's readiness from frame to frame, and ShowAdAsync waits for an advert
 * before it shows one and answers.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/RewardBasedVideoAdButton.h"
#include "tests/game/services/AdsFixture.h"

namespace clackway {
namespace {

class RewardBasedVideoAdButtonTest : public AdsFixture {
protected:
    RewardBasedVideoAdButtonTest() {
        // Without the driver on this engine, stepping frames would not advance the kit and no
        // advert would ever load.
        platform::AdsKitDriver::EnsureOn(engine, kit);
        engine::GameObject& object = engine::GameObject::Create("WatchAdButton");
        object.AddComponent<engine::ui::Image>();
        button = &object.AddComponent<engine::ui::Button>();
        indicator = &engine::GameObject::Create("Waiting", &object.transform());
        adButton = &object.AddComponent<RewardBasedVideoAdButton>();
        adButton->setButton(button);
        adButton->setWaitingIndicator(indicator);
        adButton->setAdManager(&ads);
    }

    void Step(int frames = 1) { engine.StepFrames(frames, FRAME); }

    // Declared in the derived fixture, so the engine is destroyed before the members of
    // AdsFixture. The pointers below own nothing.
    engine::Engine engine;
    engine::ui::Button* button = nullptr;
    engine::GameObject* indicator = nullptr;
    RewardBasedVideoAdButton* adButton = nullptr;
};

TEST_F(RewardBasedVideoAdButtonTest, BecomesPressableWhenAnAdvertIsReadyEvenWithTheGameFrozen) {
    engine.setTimeScale(0.0f);
    Step();
    EXPECT_FALSE(adButton->isLoaded());
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(indicator->activeSelf());

    int frames = 0;
    // The limit of 600 frames turns an advert that never loads into a failed assertion instead of
    // an endless loop.
    while (!kit.IsRewardedVideoReady() && frames < 600) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(kit.IsRewardedVideoReady());
    // One more frame lets the button notice the advert, since it may have been updated before the
    // kit became ready.
    Step();
    EXPECT_TRUE(adButton->isLoaded());
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(indicator->activeSelf());

    // The step after the veto matters: the per-frame refresh must not switch the button back on.
    // Lifting the veto takes effect at once, without a frame.
    adButton->setInteractable(false);
    Step();
    EXPECT_FALSE(button->interactable()) << "the caller's veto holds while an advert is ready";
    adButton->setInteractable(true);
    EXPECT_TRUE(button->interactable());
}

TEST_F(RewardBasedVideoAdButtonTest, ShowAdWaitsForAReadyAdvertThenAnswersOnce) {
    AnswerProbe probe;
    auto subscription = probe.Watch(adButton->ShowAdAsync());
    Step(30);
    EXPECT_TRUE(probe.values.empty());
    EXPECT_TRUE(kit.history().empty()) << "nothing is shown before an advert is ready";

    // The division drops any fraction of a frame, so two are added to cover the rounding and the
    // frame in which the waiting call notices the advert.
    Step(static_cast<int>((kit.settings().initDelay + kit.settings().loadDelay) / FRAME) + 2);
    ASSERT_EQ(kit.history().size(), 1u);
    EXPECT_TRUE(probe.values.empty()) << "still on screen";
    Step(static_cast<int>(kit.settings().rewardedDuration / FRAME) + 2);
    EXPECT_EQ(probe.values, std::vector<bool>{true});
    EXPECT_TRUE(probe.completed);
    // By now the kit has had time to load another advert, and the finished call must not show it.
    Step(static_cast<int>(kit.settings().loadDelay / FRAME) + 2);
    EXPECT_EQ(kit.history().size(), 1u) << "one showing per call";
}

TEST_F(RewardBasedVideoAdButtonTest, AWaitEndsQuietlyWithItsButton) {
    AnswerProbe probe;
    auto subscription = probe.Watch(adButton->ShowAdAsync());
    Step();
    // The button goes while the call still waits. The kit is then stepped past its loading time to
    // prove that the abandoned wait neither shows an advert nor answers.
    engine::Destroy(adButton->gameObject());
    Step(static_cast<int>((kit.settings().initDelay + kit.settings().loadDelay) / FRAME) + 2);
    EXPECT_TRUE(probe.values.empty());
    EXPECT_TRUE(kit.history().empty());
}

}  // namespace
}  // namespace clackway
