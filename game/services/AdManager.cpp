/*
 * Shows banners, interstitials and rewarded videos through the ads kit and reduces the kit's
 * notifications to one bool for the caller. Each showing builds a request whose handlers share one
 * Answer, and the first of "hidden" or "failed to display" settles it. The Async methods wrap the
 * callback methods in a stream. The ads-off flag gates the banner and the interstitials but not
 * the rewarded videos.
 */
#include "game/services/AdManager.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ShowAdRequest.h"
#include "platform/AdsKit.h"

namespace clackway {

namespace {

// Hands a request's answer to the caller once, whatever else the kit reports afterwards.
class Answer {
public:
    explicit Answer(AdManager::OnClose onClose) : _onClose(std::move(onClose)) {}
    void Give(bool value) {
        if (_given) return;
        // Set before the call, so a callback that leads back here finds the answer already given.
        _given = true;
        // Moved to a local so that the callback stays alive while it runs, even if the request and
        // this Answer are released meanwhile.
        auto onClose = std::move(_onClose);
        if (onClose) onClose(value);
    }

private:
    AdManager::OnClose _onClose;
    bool _given = false;
};

// The show function runs anew for each subscription, so two subscribers mean two requests. When no
// advert is ready the answer arrives while the subscriber is still subscribing.
engine::rx::Observable<bool> AnswerOnce(std::function<void(AdManager::OnClose)> show) {
    return engine::rx::Observable<bool>::Create([show = std::move(show)](engine::rx::Observer<bool> o) {
        // A disposed observer ignores the late answer; the advert itself is not withdrawn.
        show([o](bool answer) {
            o.OnNext(answer);
            o.OnCompleted();
        });
        return engine::rx::Subscription{};
    });
}

}  // namespace

AdManager& AdManager::Instance() {
    // The initialiser runs once per process, so on later calls only the line below reaches the
    // kit.
    static AdManager instance(platform::AdsKit::Instance(), AnalyticsManager::Instance());
    // Reaching the kit hooks it to the engine running now, so its adverts advance with that engine's frames.
    platform::AdsKit::Instance();
    return instance;
}

void AdManager::ResetInstance() {
    // Clears the flag on the existing facade; the instance and its references stay the same.
    Instance()._adsDisabled = false;
}

AdManager::AdManager(platform::AdsKit& kit, AnalyticsManager& analytics) : _kit(kit), _analytics(analytics) {}

void AdManager::ShowBannerAd() {
    if (_adsDisabled) return;
    _kit.ShowBanner();
    _kit.SetBannerBackgroundColor(engine::Color::White());
}

void AdManager::HideBannerAd() {
    _kit.HideBanner();
}

void AdManager::DisableAds() {
    _adsDisabled = true;
    // Hiding does not look at the flag, so it still works with ads off.
    HideBannerAd();
}

bool AdManager::IsInterstitialAdLoaded() const {
    // Reports the kit's state alone: it can be true with ads off, when ShowInterstitial would
    // still answer false.
    return _kit.IsInterstitialReady();
}

bool AdManager::IsRewardBasedVideoAdLoaded() const {
    return _kit.IsRewardedVideoReady();
}

void AdManager::ShowInterstitial(std::int32_t level, OnClose onClose) {
    if (_adsDisabled || !_kit.IsInterstitialReady()) {
        if (onClose) onClose(false);
        return;
    }
    // Shared by the two closing handlers, which keep it alive until the request lets go of them.
    auto answer = std::make_shared<Answer>(std::move(onClose));
    auto request = std::make_shared<ShowAdRequest>();
    request->OnHidden.Add([answer](const std::string&) { answer->Give(true); });
    // Captures the analytics object itself and not this, so the handler does not depend on the
    // facade's lifetime.
    request->OnDisplayed.Add([&analytics = _analytics](const std::string&) { analytics.LogImpressionInterstitial(); });
    request->OnFailedToDisplay.Add([answer](const std::string& unitId, std::int32_t code) {
        engine::Log::Warning("Failed To Display Inter Ad :: Error = {} :: Ad Unit ID = {}", code, unitId);
        answer->Give(false);
    });
    _kit.ShowInterstitial(std::move(request), level);
}

engine::rx::Observable<bool> AdManager::ShowInterstitialAsync(std::int32_t level) {
    return AnswerOnce([this, level](OnClose onClose) { ShowInterstitial(level, std::move(onClose)); });
}

void AdManager::ShowRewardBasedVideoAd(OnClose onClose) {
    if (!_kit.IsRewardedVideoReady()) {
        if (onClose) onClose(false);
        return;
    }
    auto answer = std::make_shared<Answer>(std::move(onClose));
    // Lives outside the handlers because one writes it and another reads it. Reward then hidden
    // answers true; hidden alone answers false.
    auto rewarded = std::make_shared<bool>(false);
    auto request = std::make_shared<ShowAdRequest>();
    request->OnReceivedReward.Add([rewarded](const std::string&, const AdReward&) { *rewarded = true; });
    request->OnHidden.Add([answer, rewarded](const std::string&) { answer->Give(*rewarded); });
    request->OnDisplayed.Add([&analytics = _analytics](const std::string&) { analytics.LogImpressionReward(); });
    request->OnFailedToDisplay.Add([answer](const std::string& unitId, std::int32_t code) {
        engine::Log::Warning("Failed To Display Rewarded Ad :: Error = {} :: Ad Unit ID = {}", code, unitId);
        answer->Give(false);
    });
    _kit.ShowRewardedVideo(std::move(request), -1);
}

engine::rx::Observable<bool> AdManager::ShowRewardBasedVideoAdAsync() {
    return AnswerOnce([this](OnClose onClose) { ShowRewardBasedVideoAd(std::move(onClose)); });
}

}  // namespace clackway
