#pragma once
// The switches and tuning values that shape a level and the advert moments, read at the moment of use.
#include <cstdint>
#include <string>
#include <vector>

#include "game/services/InterstitialAdTiming.h"

namespace clackway {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // True: bumper objects stay as invisible bumpers; false: they are removed.
    virtual bool bumper() const = 0;
    // True: a crash ends player control and fails the level.
    virtual bool crash() const = 0;
    // A JSON object that replaces the player's tuning record (see PlayerFacade::Settings::FromJSON).
    virtual std::string playerSettings() const = 0;
    // True: the level's path line is drawn.
    virtual bool line() const = 0;
    // False: coins are removed and not counted.
    virtual bool coin() const = 0;
    // 0-based index of the level set that is played.
    virtual std::int32_t levelMastersIndex() const = 0;
    // True: new skins come from the skin-point gauge; false: at fixed level steps.
    virtual bool skinPoint() const = 0;
    // 1-based positions within the level set of the levels that carry keys; a new list on every read.
    virtual std::vector<std::int32_t> keyLevels() const = 0;
    // True: a rewarded advert in the chest room grants 6 keys instead of 3.
    virtual bool doubleKeyReward() const = 0;
    // The one moment at which the level flow shows an interstitial.
    virtual InterstitialAdTiming interstitialAdTiming() const = 0;
    // True: an interstitial is requested before a retry after failure.
    virtual bool interstitialAdWhenRetry() const = 0;
};

}  // namespace clackway
