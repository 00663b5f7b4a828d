#pragma once
// The game's remote configuration with switches a test can flip (bumper mode, crash, remote player settings).
#include <optional>
#include <string>

#include "game/services/RemoteConfig.h"

namespace clackway::testing {

class TestRemoteConfig final : public IRemoteConfig {
public:
    std::optional<bool> bumperOverride;
    std::optional<bool> crashOverride;
    std::optional<std::string> playerSettingsOverride;

    bool bumper() const override { return bumperOverride.value_or(_defaults.bumper()); }
    bool crash() const override { return crashOverride.value_or(_defaults.crash()); }
    std::string playerSettings() const override { return playerSettingsOverride.value_or(_defaults.playerSettings()); }
    bool line() const override { return _defaults.line(); }
    bool coin() const override { return _defaults.coin(); }
    std::int32_t levelMastersIndex() const override { return _defaults.levelMastersIndex(); }
    bool skinPoint() const override { return _defaults.skinPoint(); }
    std::vector<std::int32_t> keyLevels() const override { return _defaults.keyLevels(); }
    bool doubleKeyReward() const override { return _defaults.doubleKeyReward(); }
    InterstitialAdTiming interstitialAdTiming() const override { return _defaults.interstitialAdTiming(); }
    bool interstitialAdWhenRetry() const override { return _defaults.interstitialAdWhenRetry(); }

private:
    RemoteConfig _defaults;
};

}  // namespace clackway::testing
