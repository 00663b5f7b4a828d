/*
 * Answers each configuration question from a public optional field if a test has set it, and
 * otherwise from a RemoteConfig of its own. Nothing is cached, so a changed field counts from the
 * next call, and resetting it brings the default back.
 */
#pragma once
// The game's remote configuration with every switch a test can flip; an unset override answers the default.
#include <optional>
#include <string>
#include <vector>

#include "game/services/RemoteConfig.h"

namespace clackway::testing {

class TestRemoteConfig final : public IRemoteConfig {
public:
    // Three states: true and false both replace the default, and only an empty optional falls
    // through to it.
    std::optional<bool> bumperOverride;
    std::optional<bool> crashOverride;
    std::optional<std::string> playerSettingsOverride;
    std::optional<bool> lineOverride;
    std::optional<bool> coinOverride;
    std::optional<std::int32_t> levelMastersIndexOverride;
    std::optional<bool> skinPointOverride;
    // An empty vector is still an override and answers with no key levels; use reset() to return
    // to the default list.
    std::optional<std::vector<std::int32_t>> keyLevelsOverride;
    std::optional<bool> doubleKeyRewardOverride;
    std::optional<InterstitialAdTiming> interstitialAdTimingOverride;
    std::optional<bool> interstitialAdWhenRetryOverride;

    // value_or evaluates its argument first, so the default is queried even when the override
    // wins.
    bool bumper() const override { return bumperOverride.value_or(_defaults.bumper()); }
    bool crash() const override { return crashOverride.value_or(_defaults.crash()); }
    std::string playerSettings() const override { return playerSettingsOverride.value_or(_defaults.playerSettings()); }
    bool line() const override { return lineOverride.value_or(_defaults.line()); }
    bool coin() const override { return coinOverride.value_or(_defaults.coin()); }
    std::int32_t levelMastersIndex() const override {
        return levelMastersIndexOverride.value_or(_defaults.levelMastersIndex());
    }
    bool skinPoint() const override { return skinPointOverride.value_or(_defaults.skinPoint()); }
    std::vector<std::int32_t> keyLevels() const override { return keyLevelsOverride.value_or(_defaults.keyLevels()); }
    bool doubleKeyReward() const override { return doubleKeyRewardOverride.value_or(_defaults.doubleKeyReward()); }
    InterstitialAdTiming interstitialAdTiming() const override {
        return interstitialAdTimingOverride.value_or(_defaults.interstitialAdTiming());
    }
    bool interstitialAdWhenRetry() const override {
        return interstitialAdWhenRetryOverride.value_or(_defaults.interstitialAdWhenRetry());
    }

private:
    // Overrides never write to this object, so the defaults survive them.
    RemoteConfig _defaults;
};

}  // namespace clackway::testing
