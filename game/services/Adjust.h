#pragma once
// The studio kit's wrapper of the attribution SDK: starts it once the publisher kit is initialised and forwards the
// kit's user-acquisition events to it, queueing those that arrive before it has started.
#include "game/services/BaseSdk.h"
#include "platform/HandlerList.h"

namespace platform {
class AttributionSdk;
class PublisherKit;
}  // namespace platform

namespace clackway {

class Adjust final : public BaseSdk<Adjust> {
public:
    // Called once when the application loads: subscribes to the kit's "initialised" notification and its
    // user-acquisition events. A second call does nothing until Reset.
    static void Initialize();
    static void Initialize(platform::PublisherKit& kit, platform::AttributionSdk& sdk);

    // Starts the attribution SDK with the Android app token of ThirdPartySdkSettings, forgets this device when the
    // consent dialog closes without analytics consent, then completes the initialisation. Ignored once initialised.
    void OnOstrelKitInitialized();

    // Tracks the game event (its parameters as callback parameters); ignored unless initialised.
    void LogEvent(const platform::GameEvent& gameEvent) override;

    // Unsubscribes from the kit and forgets every state, as if the application had just loaded.
    static void Reset();

private:
    friend class BaseSdk<Adjust>;
    Adjust() = default;

    platform::PublisherKit* _kit = nullptr;
    platform::AttributionSdk* _sdk = nullptr;
    platform::HandlerId _initializedHandler = 0;
    platform::HandlerId _eventHandler = 0;
    platform::HandlerId _consentHandler = 0;
};

}  // namespace clackway
