/*
 * Drives the ad facade over a simulated ads kit and checks what it answers, which impressions it
 * reports, which warnings it logs and what the kit records as shown. In the fixture tests time
 * passes only through kit.Advance, so a test loads adverts, asks for one, plays it out and then
 * reads the answers. Answers arrive either through a callback or through a stream that delivers
 * one value and completes. The last test covers the shared instance, which the running engine
 * drives instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "tests/game/services/AdsFixture.h"

namespace clackway {
namespace {

using Mode = platform::AdsKit::Mode;

class AdManagerTest : public AdsFixture {};

TEST_F(AdManagerTest, InterstitialThatCannotShowAnswersFalseAtOnceAndQuietly) {
    struct Case {
        const char* name;
        Mode mode;
        bool loaded;
        bool disabled;
    };
    // The flag loaded means that the loading time has passed, not that an advert exists: in the
    // Never case the clock runs and there is still nothing to show. The ads-off case has to stay
    // last, because all cases share one facade and nothing in the loop turns ads on again.
    for (const Case& c :
         {Case{"nothing loaded yet", Mode::Ready, false, false}, Case{"no advert ever loads", Mode::Never, true, false},
          Case{"ads off", Mode::Ready, true, true}}) {
        SCOPED_TRACE(c.name);
        kit.Reset({}, c.mode);
        if (c.loaded) LoadAdverts();
        if (c.disabled) ads.DisableAds();
        AnswerProbe probe;
        auto subscription = probe.Watch(ads.ShowInterstitialAsync(7));
        // No frame has been advanced since the request, so the refusal was delivered during the
        // subscription itself.
        EXPECT_EQ(probe.values, std::vector<bool>{false});
        EXPECT_TRUE(probe.completed);
        EXPECT_TRUE(kit.history().empty()) << "the kit is not asked";
        EXPECT_TRUE(Warnings().empty());
    }
}

TEST_F(AdManagerTest, InterstitialAnswersTrueWhenClosedAndCountsTheImpression) {
    LoadAdverts();
    ASSERT_TRUE(ads.IsInterstitialAdLoaded());
    AnswerProbe probe;
    auto subscription = probe.Watch(ads.ShowInterstitialAsync(12));
    EXPECT_TRUE(probe.values.empty());
    kit.Advance(FRAME);
    // The impression is counted once the advert is on screen, one frame after the request, while
    // the answer waits until it closes.
    EXPECT_EQ(AnalyticsEvents("ad_imp_inter"), 1);
    EXPECT_TRUE(probe.values.empty()) << "no answer while on screen";
    PlayOut();
    EXPECT_EQ(probe.values, std::vector<bool>{true});
    EXPECT_TRUE(probe.completed);
    ASSERT_EQ(kit.history().size(), 1u);
    EXPECT_EQ(kit.history()[0].level, 12);
    EXPECT_FALSE(ads.IsInterstitialAdLoaded()) << "used up until it loads again";
}

TEST_F(AdManagerTest, RewardedAnswerPerKitMode) {
    struct Case {
        Mode mode;
        bool answer;
        int impressions;
        const char* warning;
    };
    // Skip displays the advert but pays nothing, so it counts an impression and still answers
    // false. Fail never gets as far as displaying, so it counts none and logs a warning instead.
    for (const Case& c :
         {Case{Mode::Ready, true, 1, nullptr}, Case{Mode::Skip, false, 1, nullptr},
          Case{Mode::Fail, false, 0, "Failed To Display Rewarded Ad :: Error = -3 :: Ad Unit ID = desktop-rewarded"}}) {
        SCOPED_TRACE(platform::AdsKit::ModeName(c.mode));
        // The fixture's kit, SDK and log are shared by all three cases; without these resets the
        // event, warning and history counts would add up from one case to the next.
        kit.Reset({}, c.mode);
        sdk.Reset();
        log.Clear();
        LoadAdverts();
        std::vector<bool> answers;
        ads.ShowRewardBasedVideoAd([&](bool rewarded) { answers.push_back(rewarded); });
        PlayOut();
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(AnalyticsEvents("ad_imp_reward"), c.impressions);
        if (c.warning)
            EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(Warnings().empty());
        ASSERT_EQ(kit.history().size(), 1u);
        // A rewarded request carries no level, and the history holds -1 for it.
        EXPECT_EQ(kit.history()[0].level, -1);
    }
}

TEST_F(AdManagerTest, RewardedAnswerWaitsForTheCloseAfterTheReward) {
    LoadAdverts();
    std::vector<bool> answers;
    ads.ShowRewardBasedVideoAd([&](bool rewarded) { answers.push_back(rewarded); });
    kit.Advance(FRAME);
    kit.CloseShowing();  // the player closes it before it has paid
    EXPECT_EQ(answers, std::vector<bool>{false});

    // The closed advert is used up, so the next one needs its loading time. The start delay is not
    // added because the kit is already running.
    kit.Advance(kit.settings().loadDelay);
    AnswerProbe probe;
    auto subscription = probe.Watch(ads.ShowRewardBasedVideoAdAsync());
    PlayOut();
    EXPECT_EQ(probe.values, std::vector<bool>{true});
    EXPECT_TRUE(probe.completed);
}

TEST_F(AdManagerTest, InterstitialDisplayFailureLogsOneLineAndAnswersFalse) {
    kit.Reset({}, Mode::Fail);
    LoadAdverts();
    std::vector<bool> answers;
    ads.ShowInterstitial(3, [&](bool shown) { answers.push_back(shown); });
    PlayOut();
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The failed advert is spent as well; without this wait the second request would find nothing
    // loaded and be refused quietly, leaving one warning instead of two.
    kit.Advance(kit.settings().loadDelay);
    ads.ShowInterstitial(4);  // no callback: nothing to answer, the failure is still logged
    PlayOut();
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "Failed To Display Inter Ad :: Error = -3 :: Ad Unit ID = desktop-interstitial",
                              "Failed To Display Inter Ad :: Error = -3 :: Ad Unit ID = desktop-interstitial"}));
    EXPECT_EQ(AnalyticsEvents("ad_imp_inter"), 0);
}

TEST_F(AdManagerTest, AdsOffRefusesBannerAndInterstitialsButRewardedStillPlays) {
    LoadAdverts();
    ads.ShowBannerAd();
    kit.Advance(FRAME);
    EXPECT_TRUE(kit.isBannerVisible());
    EXPECT_EQ(kit.bannerBackgroundColor().ToColor32(), engine::Color::White().ToColor32());

    ads.DisableAds();
    EXPECT_TRUE(ads.adsDisabled());
    // Turning ads off hides a visible banner at once, with no frame in between.
    EXPECT_FALSE(kit.isBannerVisible());
    ads.ShowBannerAd();
    kit.Advance(FRAME);
    // Checks the request and not just visibility: with ads off, the facade does not even ask the
    // kit for a banner.
    EXPECT_FALSE(kit.isBannerRequested());

    std::vector<bool> answers;
    ads.ShowInterstitial(5, [&](bool shown) { answers.push_back(shown); });
    ads.ShowRewardBasedVideoAd([&](bool rewarded) { answers.push_back(rewarded); });
    PlayOut();
    // The refused interstitial answers during its call and the rewarded advert only after playing
    // out, hence false before true.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(AdManagerTest, DisposingTheStreamDropsTheAnswerButNotTheAdvert) {
    LoadAdverts();
    AnswerProbe probe;
    // The subscription is dropped before a single frame has passed, yet the showing it started
    // still runs and is recorded as rewarded.
    probe.Watch(ads.ShowRewardBasedVideoAdAsync()).Dispose();
    PlayOut();
    EXPECT_TRUE(probe.values.empty());
    ASSERT_EQ(kit.history().size(), 1u);
    EXPECT_TRUE(kit.history()[0].rewarded);

    // A stream is cold: each subscription is its own showing.
    const auto answers = ads.ShowInterstitialAsync(1);
    // Creating the stream shows nothing, so the count stays at the one earlier advert. Subscribing
    // raises it to two without a frame, since the history records an advert when it is requested.
    EXPECT_EQ(kit.history().size(), 1u);
    auto first = probe.Watch(answers);
    EXPECT_EQ(kit.history().size(), 2u);
}

TEST(AdManagerInstanceTest, IsOneFacadeDrivenByTheRunningEngine) {
    platform::AdsKit::Instance().Reset();
    AdManager::ResetInstance();
    EXPECT_EQ(&AdManager::Instance(), &AdManager::Instance());
    AdManager::Instance().DisableAds();
    AdManager::ResetInstance();
    // The instance made after the reset has ads on again, so the disabled flag does not survive in
    // the facade.
    EXPECT_FALSE(AdManager::Instance().adsDisabled());

    engine::Engine engine;
    AdManager& ads = AdManager::Instance();
    // 120 frames at 1/60 s make two seconds of engine time, enough for the kit to start and load
    // with no direct call to Advance.
    engine.StepFrames(120, 1.0f / 60.0f);
    EXPECT_TRUE(ads.IsRewardBasedVideoAdLoaded());
    // The kit is shared by the whole process, so it is reset again to leave no loaded adverts
    // behind for other tests.
    platform::AdsKit::Instance().Reset();
}

}  // namespace
}  // namespace clackway
