#pragma once
// The one moment of the level flow at which an interstitial advert is shown. Declared at namespace level so the
// remote-configuration interface can name it; RemoteConfig::InterstitialAdTiming is the same type.
#include <cstdint>

namespace clackway {

enum class InterstitialAdTiming : std::int32_t {
    BeforeResult = 1,          // after the goal sequence, before the level-cleared signal
    BeforeTopplingDomino = 2,  // after the tap-to-topple prompt, before the tap is awaited
    AfterLoadLevel = 3,        // when the next level is asked for, without waiting
};

}  // namespace clackway
