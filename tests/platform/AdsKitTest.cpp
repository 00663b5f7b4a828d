/*
 * Tests a simulated ads kit whose clock moves only when it is advanced. Start-up, loading, showing
 * and closing fall due on that clock, so a test asks for a show and then advances time to receive
 * the report. Closing an advert or hiding the banner by hand reports at once. Recorder turns the
 * reports into text with their times, and the last tests let engine frames move the clock instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "platform/AdsKit.h"
#include "platform/PublisherKit.h"

namespace platform {
namespace {

using Mode = AdsKit::Mode;

// Writes every notification of a request, with the kit's time, as lines like "displayed desktop-rewarded @4.0".
struct Recorder {
    std::vector<std::string> events;
    // Runs parallel to the events: each entry is the kit's time when the event with the same index
    // arrived.
    std::vector<double> times;

    // The handlers refer to this recorder and to the kit, so both must outlive any delivery to the
    // request.
    std::shared_ptr<ShowAdRequest> Request(const AdsKit& kit) {
        auto request = std::make_shared<ShowAdRequest>();
        auto note = [this, &kit](std::string text) {
            events.push_back(std::move(text));
            times.push_back(kit.now());
        };
        request->OnDisplayed.Add([note](const std::string& unit) { note("displayed " + unit); });
        request->OnClicked.Add([note](const std::string& unit) { note("clicked " + unit); });
        request->OnHidden.Add([note](const std::string& unit) { note("hidden " + unit); });
        request->OnFailedToDisplay.Add([note](const std::string& unit, std::int32_t code) {
            note("failed " + unit + " " + std::to_string(code));
        });
        request->OnReceivedReward.Add([note](const std::string& unit, const AdReward& reward) {
            note("reward " + unit + " " + reward.label + " " + std::to_string(reward.amount));
        });
        return request;
    }
};

class AdsKitTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    // Steps frames until the kit's adverts are loaded (or for the whole start-up, in Never mode).
    void StartUp(AdsKit& kit) { kit.Advance(kit.settings().initDelay + kit.settings().loadDelay); }
    // Advances in small steps as a running game does, where StartUp makes a single jump.
    void Frames(AdsKit& kit, int frames) {
        for (int i = 0; i < frames; ++i) kit.Advance(FRAME);
    }

    // Each test gets its own publisher kit, which outlives the AdsKit objects created inside the
    // test body.
    PublisherKit publisher;
};

TEST_F(AdsKitTest, MediationReportsOnceThenThePublisherKitAndAdvertsLoadAfterTheirDelay) {
    AdsKit kit(publisher);
    std::vector<std::string> order;
    // The text is chosen when the callback runs. It reads "mediation" only if the publisher kit is
    // not initialized yet, which proves the order from the inside.
    kit.OnMediationInitialized([&] { order.push_back(publisher.isInitialized() ? "late" : "mediation"); });
    publisher.OnInitialized([&] { order.push_back("kit"); });

    kit.Advance(kit.settings().initDelay * 0.5f);
    EXPECT_FALSE(kit.isMediationInitialized());
    EXPECT_FALSE(publisher.isInitialized());

    // The two halves add up to exactly the start-up delay, so something due at that very moment
    // must be delivered.
    kit.Advance(kit.settings().initDelay * 0.5f);
    EXPECT_TRUE(kit.isMediationInitialized());
    EXPECT_TRUE(publisher.isInitialized());
    EXPECT_EQ(order, (std::vector<std::string>{"mediation", "kit"}));
    // Loading starts only after start-up, so nothing is ready yet at this point.
    EXPECT_FALSE(kit.IsRewardedVideoReady());

    int late = 0;
    kit.OnMediationInitialized([&] { ++late; });  // a one-time callback asked for afterwards answers at once
    EXPECT_EQ(late, 1);

    kit.Advance(kit.settings().loadDelay);
    EXPECT_TRUE(kit.IsBannerReady());
    EXPECT_TRUE(kit.IsInterstitialReady());
    EXPECT_TRUE(kit.IsRewardedVideoReady());
    // More time must not repeat the one-time callbacks.
    kit.Advance(10.0f);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(late, 1);
}

TEST_F(AdsKitTest, OneLongAdvanceDeliversEverythingInTimeOrder) {
    AdsKit kit(publisher);
    // Start-up and the loading that depends on it both fall inside this single call, so the kit
    // has to follow up on events that become due along the way.
    kit.Advance(1000.0f);
    EXPECT_TRUE(kit.IsRewardedVideoReady());
    Recorder recorder;
    kit.ShowRewardedVideo(recorder.Request(kit), -1);
    kit.Advance(1000.0f);
    ASSERT_EQ(recorder.events.size(), 3u);
    // During delivery the clock shows each event's own time, not the end of the advance. The
    // display is stamped 1000 although the call runs on to 2000, and the close comes one advert
    // duration later.
    EXPECT_DOUBLE_EQ(recorder.times[0], 1000.0);
    EXPECT_DOUBLE_EQ(recorder.times[2], 1000.0 + kit.settings().rewardedDuration);
    // Used up at the show, loading again from the close.
    EXPECT_TRUE(kit.IsRewardedVideoReady());
}

struct RewardedCase {
    Mode mode;
    std::vector<std::string> events;
};

class AdsKitRewardedTest : public AdsKitTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdsKitRewardedTest, RewardedShowReportsPerMode) {
    AdsKit kit(publisher, {}, GetParam().mode);
    StartUp(kit);
    ASSERT_TRUE(kit.IsRewardedVideoReady());
    Recorder recorder;
    kit.ShowRewardedVideo(recorder.Request(kit), -1);
    EXPECT_TRUE(recorder.events.empty()) << "nothing is reported from inside the show call";
    // The advert is used up by the show call itself, before anything has been displayed or has
    // failed.
    EXPECT_FALSE(kit.IsRewardedVideoReady());
    // These 600 frames make ten seconds, enough for the whole show to end in every mode.
    Frames(kit, 60 * 10);
    EXPECT_EQ(recorder.events, GetParam().events);
    EXPECT_FALSE(kit.isShowing());
    ASSERT_EQ(kit.history().size(), 1u);
    // The level is stored as the caller gave it, here -1. The entry is closed even when the show
    // failed.
    EXPECT_EQ(kit.history()[0].level, -1);
    EXPECT_FALSE(kit.history()[0].open);
}

// A completed advert pays its reward before it is hidden, a skipped one is hidden without a
// reward, and a failed one reports only the failure, with no display or close.
INSTANTIATE_TEST_SUITE_P(
    Modes, AdsKitRewardedTest,
    ::testing::Values(RewardedCase{Mode::Ready,
                                   {"displayed desktop-rewarded", "reward desktop-rewarded Reward 1",
                                    "hidden desktop-rewarded"}},
                      RewardedCase{Mode::Skip, {"displayed desktop-rewarded", "hidden desktop-rewarded"}},
                      RewardedCase{Mode::Fail, {"failed desktop-rewarded -3"}}));

// This mode stops adverts from loading but not the start-up, so code waiting for initialization
// still continues.
TEST_F(AdsKitTest, NeverModeLoadsNothingButStillStarts) {
    AdsKit kit(publisher, {}, Mode::Never);
    kit.Advance(100.0f);
    EXPECT_TRUE(kit.isMediationInitialized());
    EXPECT_TRUE(publisher.isInitialized());
    EXPECT_FALSE(kit.IsBannerReady());
    EXPECT_FALSE(kit.IsInterstitialReady());
    EXPECT_FALSE(kit.IsRewardedVideoReady());

    Recorder recorder;
    kit.ShowInterstitial(recorder.Request(kit), 3);
    kit.Advance(FRAME);
    // The code is the same -1 as for a show requested before anything has loaded.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"failed desktop-interstitial -1"}));
}

TEST_F(AdsKitTest, InterstitialLastsItsDurationOfAdvancedTimeAndReloadsFromItsClose) {
    AdsKit kit(publisher);
    StartUp(kit);
    Recorder recorder;
    kit.ShowInterstitial(recorder.Request(kit), 7);
    // The display is already due, so advancing by zero is enough to deliver it.
    kit.Advance(0.0f);
    ASSERT_EQ(recorder.events, (std::vector<std::string>{"displayed desktop-interstitial"}));
    EXPECT_EQ(kit.showingKind(), AdsKit::AdKind::Interstitial);
    kit.ClickShowing();
    kit.Advance(kit.settings().interstitialDuration - 0.25f);
    EXPECT_EQ(recorder.events.size(), 2u);
    // The clock stood 0.25 s before the close, so this step passes it by 0.25 s.
    kit.Advance(0.5f);
    EXPECT_EQ(recorder.events.back(), "hidden desktop-interstitial");
    EXPECT_EQ(recorder.events[1], "clicked desktop-interstitial");
    EXPECT_EQ(kit.history()[0].level, 7);
    EXPECT_TRUE(kit.history()[0].displayed);

    // Reloading counts from the close, not from the end of the last step. 0.25 s have already
    // passed, so this brings it to 0.25 s short of the load delay, and the next 0.5 s goes past
    // it.
    kit.Advance(kit.settings().loadDelay - 0.5f);
    EXPECT_FALSE(kit.IsInterstitialReady());
    kit.Advance(0.5f);
    EXPECT_TRUE(kit.IsInterstitialReady());
}

TEST_F(AdsKitTest, ShowsThatCannotPlayFailWithTheirCode) {
    AdsKit kit(publisher);
    Recorder early;
    kit.ShowRewardedVideo(early.Request(kit), -1);  // before anything has loaded
    StartUp(kit);
    // The show fails although the advert loads within the same advance: full-screen shows do not
    // wait for loading.
    EXPECT_EQ(early.events, (std::vector<std::string>{"failed desktop-rewarded -1"}));

    Recorder first;
    Recorder second;
    kit.ShowRewardedVideo(first.Request(kit), -1);
    // The first advert has not been displayed yet but already holds the screen, so this show is
    // refused with -2 instead of being queued.
    kit.ShowInterstitial(second.Request(kit), 2);
    kit.Advance(FRAME);
    EXPECT_EQ(first.events, (std::vector<std::string>{"displayed desktop-rewarded"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"failed desktop-interstitial -2"}));
    EXPECT_TRUE(kit.IsInterstitialReady()) << "a refused show does not use the advert up";

    // A null request throws straight away, since there would be nowhere to report a failure.
    EXPECT_THROW(kit.ShowInterstitial(nullptr, 1), engine::ArgumentError);
}

TEST_F(AdsKitTest, ClosingARewardedAdvertEarlyPaysNothing) {
    AdsKit kit(publisher);
    StartUp(kit);
    Recorder recorder;
    kit.ShowRewardedVideo(recorder.Request(kit), -1);
    kit.CloseShowing();  // not on screen yet: nothing to close
    kit.Advance(FRAME);
    kit.CloseShowing();
    // The hidden report arrives from the close call itself, without another advance, and no reward
    // comes before it.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"displayed desktop-rewarded", "hidden desktop-rewarded"}));
    EXPECT_FALSE(kit.history()[0].rewarded);
}

TEST_F(AdsKitTest, AHandlerThatShowsAgainGetsItsAnswerInALaterAdvance) {
    AdsKit kit(publisher, {}, Mode::Never);
    kit.Advance(1.0f);
    int attempts = 0;
    // The function calls itself through its own failure handler, so it has to be a named variable
    // that outlives the deliveries.
    std::function<void()> show = [&] {
        ++attempts;
        auto request = std::make_shared<ShowAdRequest>();
        request->OnFailedToDisplay.Add([&](const std::string&, std::int32_t) { show(); });
        kit.ShowRewardedVideo(request, -1);
    };
    show();
    kit.Advance(FRAME);
    kit.Advance(FRAME);
    // The direct call makes the first attempt and each of the two advances adds one. Answering new
    // requests within the same advance would never end in this mode.
    EXPECT_EQ(attempts, 3) << "one retry per advance, never a loop inside one";

    auto request = std::make_shared<ShowAdRequest>();
    // Reset runs while the kit is still delivering, so the advance must not go on with the old
    // queue or add its remaining time. That is why the clock reads exactly 0 afterwards.
    request->OnFailedToDisplay.Add([&](const std::string&, std::int32_t) { kit.Reset(); });
    kit.ShowRewardedVideo(request, -1);
    kit.Advance(FRAME);  // resets from inside its own delivery
    EXPECT_DOUBLE_EQ(kit.now(), 0.0);
    EXPECT_TRUE(kit.history().empty());
}

TEST_F(AdsKitTest, BannerAppearsOnceLoadedAndReportsThroughItsRequest) {
    AdsKit kit(publisher);
    Recorder recorder;
    // A banner requested before it has loaded waits and appears later, where a full-screen show
    // would fail.
    kit.ShowBanner(recorder.Request(kit));
    kit.SetBannerBackgroundColor(engine::Color::White());
    kit.Advance(kit.settings().initDelay);
    EXPECT_FALSE(kit.isBannerVisible());
    kit.Advance(kit.settings().loadDelay);
    EXPECT_TRUE(kit.isBannerVisible());
    EXPECT_EQ(kit.bannerBackgroundColor().r, 1.0f);
    // Hiding takes effect and is reported at once, without an advance.
    kit.HideBanner();
    EXPECT_FALSE(kit.isBannerVisible());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"displayed desktop-banner", "hidden desktop-banner"}));

    // The mode applies to the next show even though a banner is already loaded, so this request
    // fails with -3.
    kit.SetMode(Mode::Fail);
    Recorder failing;
    kit.ShowBanner(failing.Request(kit));
    Frames(kit, 3);
    EXPECT_FALSE(kit.isBannerVisible());
    EXPECT_EQ(failing.events, (std::vector<std::string>{"failed desktop-banner -3"}));
}

TEST_F(AdsKitTest, SwitchingToNeverDropsLoadedAdvertsAndBackLoadsAgain) {
    AdsKit kit(publisher);
    StartUp(kit);
    // The request is optional for a banner, which then has nobody to report to.
    kit.ShowBanner();
    kit.Advance(FRAME);
    ASSERT_TRUE(kit.isBannerVisible());
    // Switching takes effect before any time passes: loaded adverts are dropped and the visible
    // banner disappears.
    kit.SetMode(Mode::Never);
    EXPECT_FALSE(kit.IsInterstitialReady());
    EXPECT_FALSE(kit.isBannerVisible());
    kit.Advance(100.0f);
    EXPECT_FALSE(kit.IsRewardedVideoReady());
    kit.SetMode(Mode::Ready);
    // The full load delay starts again at the switch back, so half of it is not enough, despite
    // the 100 seconds spent in the other mode.
    kit.Advance(kit.settings().loadDelay * 0.5f);
    EXPECT_FALSE(kit.IsRewardedVideoReady());
    kit.Advance(kit.settings().loadDelay * 0.5f);
    EXPECT_TRUE(kit.IsRewardedVideoReady());
    EXPECT_TRUE(kit.isBannerVisible()) << "the banner asked for earlier comes back";
}

TEST(AdsKitModeTest, ParsesTheFourNamesAndRejectsOthers) {
    // Relies on the names standing in the order of the enumeration, so that an index can be cast
    // to a mode.
    for (std::size_t i = 0; i < AdsKit::MODE_NAMES.size(); ++i) {
        const auto mode = static_cast<Mode>(i);
        EXPECT_EQ(AdsKit::ParseMode(AdsKit::ModeName(mode)), mode);
    }
    EXPECT_EQ(AdsKit::ParseMode("skip"), Mode::Skip);
    // Matching is exact: upper case, a trailing space and empty text are all refused. TryParseMode
    // returns no value for them, while ParseMode throws an error that lists the accepted names.
    for (const char* bad : {"", "READY", "ready ", "sometimes"}) {
        EXPECT_FALSE(AdsKit::TryParseMode(bad).has_value()) << bad;
        try {
            AdsKit::ParseMode(bad);
            ADD_FAILURE() << bad;
        } catch (const engine::ArgumentError& error) {
            EXPECT_EQ(error.paramName(), "mode");
            EXPECT_NE(std::string(error.what()).find("ready, never, fail, skip"), std::string::npos);
        }
    }
}

TEST_F(AdsKitTest, RejectsNegativeOrEndlessTimings) {
    AdsKitSettings negative;
    negative.loadDelay = -1.0f;
    // Timings are checked both on construction and on Reset. An infinite duration is refused too,
    // because such an advert would never close by itself.
    EXPECT_THROW(AdsKit(publisher, negative), engine::ArgumentOutOfRangeError);
    AdsKitSettings endless;
    endless.rewardedDuration = std::numeric_limits<float>::infinity();
    AdsKit kit(publisher);
    EXPECT_THROW(kit.Reset(endless), engine::ArgumentOutOfRangeError);
}

TEST_F(AdsKitTest, TheDriverAdvancesTheKitByRealTimeWhileTheGameIsFrozen) {
    AdsKit kit(publisher);
    engine::Engine engine;
    AdsKitDriver& driver = AdsKitDriver::EnsureOn(engine, kit);
    // A second request returns the driver already on the engine. Two drivers would advance the
    // clock twice per frame.
    EXPECT_EQ(&AdsKitDriver::EnsureOn(engine, kit), &driver);
    engine.setTimeScale(0.0f);
    engine.StepFrames(100, 1.0f / 60.0f);
    EXPECT_TRUE(kit.IsRewardedVideoReady());
    // The 100 frames are about 1.67 s of real time, which counts despite a time scale of 0. The
    // tolerance absorbs the rounding of 100 small steps.
    EXPECT_NEAR(kit.now(), 100.0 / 60.0, 1e-3);
}

TEST(AdsKitInstanceTest, ReachingTheKitWhileAnEngineRunsHooksItToTheFrames) {
    AdsKit& kit = AdsKit::Instance();
    // The shared kit may carry state from earlier tests, so it is cleared before use.
    kit.Reset();
    {
        // The inner scope ends the engine, and with it the driver, before the kit is reset.
        engine::Engine engine;
        EXPECT_EQ(engine.GetSystem<AdsKitDriver>(), nullptr);
        // Asking for the instance while an engine runs is what adds the driver. The earlier
        // request came before this engine existed, so the check above finds none.
        EXPECT_EQ(&AdsKit::Instance(), &kit);
        ASSERT_NE(engine.GetSystem<AdsKitDriver>(), nullptr);
        EXPECT_EQ(&engine.GetSystem<AdsKitDriver>()->kit(), &kit);
        engine.StepFrames(100, 1.0f / 60.0f);
        EXPECT_TRUE(kit.IsRewardedVideoReady());
        EXPECT_TRUE(PublisherKit::Instance().isInitialized());
    }
    // Both shared kits are put back to their starting state, so later tests do not find them
    // initialized.
    kit.Reset();
    PublisherKit::Instance().Reset();
}

}  // namespace
}  // namespace platform
