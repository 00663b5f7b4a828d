/*
 * Connects the publisher kit to the social SDK. Initialize subscribes to the kit; its initialised
 * notification starts or activates the SDK, and OnInitComplete then releases the events queued
 * until that point.
 */
#include "game/services/Facebook.h"

#include <fmt/format.h>

#include "platform/PublisherKit.h"
#include "platform/SocialSdk.h"

namespace clackway {

void Facebook::Initialize() {
    Initialize(platform::PublisherKit::Instance(), platform::SocialSdk::Instance());
}

void Facebook::Initialize(platform::PublisherKit& kit, platform::SocialSdk& sdk) {
    auto& self = Singleton();
    // A second subscription would deliver each game event twice.
    if (self._kit) return;
    // Both pointers are set before subscribing because the handlers use them.
    self._kit = &kit;
    self._sdk = &sdk;
    self._initializedHandler = kit.OnInitialized([] { Singleton().OnOstrelKitInitialized(); });
    self._eventHandler =
        kit.OnGameEvent([](const platform::GameEvent& gameEvent) { Singleton().OnEventLogged(gameEvent); });
}

void Facebook::OnOstrelKitInitialized() {
    if (!_sdk) return;
    if (_sdk->isInitialized()) {
        _sdk->ActivateApp();
        // An SDK started by someone else is ready too: without this the wrapper would queue forever.
        if (!IsInitialized()) {
            platform::PublisherKit::DebugLog("Facebook Init Complete");
            OnInitComplete();
        }
        return;
    }
    _sdk->Init([this] { OnSdkInitialized(); });
}

void Facebook::OnSdkInitialized() {
    // Checked before OnInitComplete, which empties the queue through LogEvent; with the SDK not
    // ready, those events would be dropped there.
    if (!_sdk->isInitialized()) {
        platform::PublisherKit::DebugLog("Failed to Initialize the Facebook SDK");
        return;
    }
    _sdk->ActivateApp();
    platform::PublisherKit::DebugLog("Facebook Init Complete");
    OnInitComplete();
}

void Facebook::LogEvent(const platform::GameEvent& gameEvent) {
    if (!_sdk || !_sdk->isInitialized()) return;
    platform::PublisherKit::DebugLog(fmt::format("Tracking FB Event '{}'", gameEvent.name),
                                     platform::PublisherKit::DebugLogLevel::Event);
    _sdk->LogAppEvent(gameEvent.name, std::nullopt, gameEvent.parameters);
}

void Facebook::Reset() {
    auto& self = Singleton();
    // Unsubscribing needs the kit pointer and both handler ids, so it comes before they are
    // cleared.
    if (self._kit) {
        self._kit->RemoveInitializedHandler(self._initializedHandler);
        self._kit->RemoveGameEventHandler(self._eventHandler);
    }
    self._kit = nullptr;
    self._sdk = nullptr;
    self._initializedHandler = self._eventHandler = 0;
    self.ResetBase();
}

}  // namespace clackway
