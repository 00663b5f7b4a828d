#pragma once
// The built-in values of every remote-configuration key: the only source of values this game ships with.
#include "game/services/IRemoteConfig.h"

namespace clackway {

class RemoteConfigDefaults final : public IRemoteConfig {
public:
    static constexpr bool BUMPER = true;
    static constexpr bool CRASH = true;
    static constexpr const char* PLAYER_SETTINGS = "{}";
    static constexpr bool LINE = false;
    static constexpr bool COIN = true;
    static constexpr std::int32_t LEVEL_MASTERS_INDEX = 1;
    static constexpr bool SKIN_POINT = true;
    static constexpr bool DOUBLE_KEY_REWARD = true;
    static constexpr InterstitialAdTiming INTERSTITIAL_AD_TIMING = InterstitialAdTiming::AfterLoadLevel;
    static constexpr bool INTERSTITIAL_AD_WHEN_RETRY = false;

    // The shared instance, created on first use.
    static const RemoteConfigDefaults& Instance();

    // Every number from 2 to 45 except those leaving remainder 1 when divided by 3; a new list on every call.
    static std::vector<std::int32_t> DefaultKeyLevels();

    bool bumper() const override { return BUMPER; }
    bool crash() const override { return CRASH; }
    std::string playerSettings() const override { return PLAYER_SETTINGS; }
    bool line() const override { return LINE; }
    bool coin() const override { return COIN; }
    std::int32_t levelMastersIndex() const override { return LEVEL_MASTERS_INDEX; }
    bool skinPoint() const override { return SKIN_POINT; }
    std::vector<std::int32_t> keyLevels() const override { return DefaultKeyLevels(); }
    bool doubleKeyReward() const override { return DOUBLE_KEY_REWARD; }
    InterstitialAdTiming interstitialAdTiming() const override { return INTERSTITIAL_AD_TIMING; }
    bool interstitialAdWhenRetry() const override { return INTERSTITIAL_AD_WHEN_RETRY; }
};

}  // namespace clackway
