#pragma once
// The studio kit's wrapper of the social and app-events SDK: initialises and activates it once the publisher kit is
// initialised and forwards the kit's game events to it as app events, queueing those that arrive before it is ready.
#include "game/services/BaseSdk.h"
#include "platform/HandlerList.h"

namespace platform {
class PublisherKit;
class SocialSdk;
}  // namespace platform

namespace clackway {

class Facebook final : public BaseSdk<Facebook> {
public:
    // Called once when the application loads: subscribes to the kit's "initialised" notification and its game
    // events. A second call does nothing until Reset.
    static void Initialize();
    static void Initialize(platform::PublisherKit& kit, platform::SocialSdk& sdk);

    // Activates the SDK when it is already initialised, else initialises it. A failed initialisation leaves the
    // wrapper uninitialised, still queueing.
    void OnOstrelKitInitialized();

    // Logs the game event as an app event when the SDK is initialised.
    void LogEvent(const platform::GameEvent& gameEvent) override;

    // Unsubscribes from the kit and forgets every state, as if the application had just loaded.
    static void Reset();

private:
    friend class BaseSdk<Facebook>;
    Facebook() = default;

    void OnSdkInitialized();

    platform::PublisherKit* _kit = nullptr;
    platform::SocialSdk* _sdk = nullptr;
    platform::HandlerId _initializedHandler = 0;
    platform::HandlerId _eventHandler = 0;
};

}  // namespace clackway
