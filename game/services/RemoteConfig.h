#pragma once
// The remote configuration bound in the project container. Every read forwards to one class-wide source that is
// set on first use and never changed; today that source is the built-in defaults, and it is where a remote
// provider would be attached.
#include "game/services/IRemoteConfig.h"

namespace clackway {

class RemoteConfig final : public IRemoteConfig {
public:
    using InterstitialAdTiming = clackway::InterstitialAdTiming;

    bool bumper() const override { return Source().bumper(); }
    bool crash() const override { return Source().crash(); }
    std::string playerSettings() const override { return Source().playerSettings(); }
    bool line() const override { return Source().line(); }
    bool coin() const override { return Source().coin(); }
    std::int32_t levelMastersIndex() const override { return Source().levelMastersIndex(); }
    bool skinPoint() const override { return Source().skinPoint(); }
    std::vector<std::int32_t> keyLevels() const override { return Source().keyLevels(); }
    bool doubleKeyReward() const override { return Source().doubleKeyReward(); }
    InterstitialAdTiming interstitialAdTiming() const override { return Source().interstitialAdTiming(); }
    bool interstitialAdWhenRetry() const override { return Source().interstitialAdWhenRetry(); }

private:
    // The set-once slot `_config`.
    static const IRemoteConfig& Source();
};

}  // namespace clackway
