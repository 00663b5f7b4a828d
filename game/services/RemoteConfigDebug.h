/*
 * Keeps a private field behind each configuration value, which the setter overwrites and the
 * matching getter reads back. Every object owns its own copies, so a change reaches neither the
 * shared defaults nor another instance. Setters check nothing and notify nobody, so a reader sees
 * a new value only by calling the getter again.
 */
#pragma once
// A remote configuration whose values can be set, starting at the built-in defaults; for tools and tests.
#include <string>
#include <utility>
#include <vector>

#include "game/services/RemoteConfigDefaults.h"

namespace clackway {

// There is no reset: going back to the defaults means setting each value again or making a new
// object.
class RemoteConfigDebug final : public IRemoteConfig {
public:
    using InterstitialAdTiming = clackway::InterstitialAdTiming;

    bool bumper() const override { return _bumper; }
    void setBumper(bool value) { _bumper = value; }
    bool crash() const override { return _crash; }
    void setCrash(bool value) { _crash = value; }
    // Returns a copy, so text a caller already holds is not affected by a later setPlayerSettings.
    std::string playerSettings() const override { return _playerSettings; }
    // The text is stored as given, without being parsed; taking it by value lets a temporary be
    // moved in rather than copied.
    void setPlayerSettings(std::string value) { _playerSettings = std::move(value); }
    bool line() const override { return _line; }
    void setLine(bool value) { _line = value; }
    bool coin() const override { return _coin; }
    void setCoin(bool value) { _coin = value; }
    std::int32_t levelMastersIndex() const override { return _levelMastersIndex; }
    void setLevelMastersIndex(std::int32_t value) { _levelMastersIndex = value; }
    bool skinPoint() const override { return _skinPoint; }
    void setSkinPoint(bool value) { _skinPoint = value; }
    std::vector<std::int32_t> keyLevels() const override { return _keyLevels; }
    // Replaces the whole list, keeping the given order and any duplicates; an empty list is
    // accepted.
    void setKeyLevels(std::vector<std::int32_t> value) { _keyLevels = std::move(value); }
    bool doubleKeyReward() const override { return _doubleKeyReward; }
    void setDoubleKeyReward(bool value) { _doubleKeyReward = value; }
    InterstitialAdTiming interstitialAdTiming() const override { return _interstitialAdTiming; }
    void setInterstitialAdTiming(InterstitialAdTiming value) { _interstitialAdTiming = value; }
    bool interstitialAdWhenRetry() const override { return _interstitialAdWhenRetry; }
    void setInterstitialAdWhenRetry(bool value) { _interstitialAdWhenRetry = value; }

private:
    bool _bumper = RemoteConfigDefaults::BUMPER;
    bool _crash = RemoteConfigDefaults::CRASH;
    std::string _playerSettings = RemoteConfigDefaults::PLAYER_SETTINGS;
    bool _line = RemoteConfigDefaults::LINE;
    bool _coin = RemoteConfigDefaults::COIN;
    std::int32_t _levelMastersIndex = RemoteConfigDefaults::LEVEL_MASTERS_INDEX;
    bool _skinPoint = RemoteConfigDefaults::SKIN_POINT;
    // Built afresh for each object, so replacing one object's list leaves the others alone.
    std::vector<std::int32_t> _keyLevels = RemoteConfigDefaults::DefaultKeyLevels();
    bool _doubleKeyReward = RemoteConfigDefaults::DOUBLE_KEY_REWARD;
    InterstitialAdTiming _interstitialAdTiming = RemoteConfigDefaults::INTERSTITIAL_AD_TIMING;
    bool _interstitialAdWhenRetry = RemoteConfigDefaults::INTERSTITIAL_AD_WHEN_RETRY;
};

}  // namespace clackway
