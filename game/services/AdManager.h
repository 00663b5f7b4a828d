#pragma once
// The game's one facade over the ads kit. Every request gets exactly one answer (shown or not, rewarded or not),
// as a callback or a one-shot stream; an advert that is not ready is answered false at once, so no caller stalls.
// It logs the impression analytics and the display failures. It neither retries nor loads adverts, and leaves
// the time scale alone. Main thread only.
#include <cstdint>
#include <functional>

#include "engine/rx/Observable.h"

namespace platform {
class AdsKit;
}

namespace clackway {

class AnalyticsManager;

class AdManager {
public:
    // The answer of a showing: for interstitials whether it was shown, for rewarded videos whether it paid.
    using OnClose = std::function<void(bool)>;

    // The process-wide facade over the process-wide kit and analytics, made on first use.
    static AdManager& Instance();
    // Turns the process-wide facade's ads back on (tests); the kit itself is reset through its own Reset.
    static void ResetInstance();

    AdManager(platform::AdsKit& kit, AnalyticsManager& analytics);
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // Unless ads are off: shows the banner and gives it a white background.
    void ShowBannerAd();
    void HideBannerAd();
    // Ads off for good: the banner goes and interstitials and the banner are refused; rewarded videos still play.
    void DisableAds();
    // The ads-off flag.
    bool adsDisabled() const { return _adsDisabled; }

    bool IsInterstitialAdLoaded() const;
    // Shows an interstitial for the 1-based level number; onClose(true) once it is closed, onClose(false) at
    // once when ads are off or none is ready, or when it fails to display. onClose may be empty.
    void ShowInterstitial(std::int32_t level, OnClose onClose = {});
    // Subscribing shows the interstitial; emits the answer once and completes. Disposing early drops the answer
    // but does not withdraw the advert.
    [[nodiscard]] engine::rx::Observable<bool> ShowInterstitialAsync(std::int32_t level);

    bool IsRewardBasedVideoAdLoaded() const;
    // Shows a rewarded video (ads-off does not apply); onClose(true) only when the reward came before the
    // close; false at once when none is ready, or on a display failure. onClose may be empty.
    void ShowRewardBasedVideoAd(OnClose onClose = {});
    // Subscribing shows the rewarded video; emits the answer once and completes. Not cancellable, like the above.
    [[nodiscard]] engine::rx::Observable<bool> ShowRewardBasedVideoAdAsync();

private:
    platform::AdsKit& _kit;
    AnalyticsManager& _analytics;
    bool _adsDisabled = false;
};

}  // namespace clackway
