/*
 * Starts the attribution SDK once the publisher kit is initialised and passes the kit's
 * user-acquisition events to it. Initialize stores the kit and SDK in the singleton and
 * subscribes; the kit's notification then configures and starts the SDK and completes the
 * initialisation. Events come in through the base class and leave through LogEvent. Reset undoes
 * the subscriptions so that Initialize can run again.
 */
#include "game/services/Adjust.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "game/services/ThirdPartySdkSettings.h"
#include "platform/AttributionSdk.h"
#include "platform/PublisherKit.h"

namespace clackway {

void Adjust::Initialize() {
    Initialize(platform::PublisherKit::Instance(), platform::AttributionSdk::Instance());
}

void Adjust::Initialize(platform::PublisherKit& kit, platform::AttributionSdk& sdk) {
    auto& self = Singleton();
    // The kit pointer doubles as the mark of being subscribed. It and the SDK pointer are stored
    // before subscribing, because the initialised handler returns early without them.
    if (self._kit) return;
    self._kit = &kit;
    self._sdk = &sdk;
    self._initializedHandler = kit.OnInitialized([] { Singleton().OnOstrelKitInitialized(); });
    self._eventHandler =
        kit.OnUserAcquisitionEvent([](const platform::GameEvent& gameEvent) { Singleton().OnEventLogged(gameEvent); });
}

void Adjust::OnOstrelKitInitialized() {
    // A kit that reports itself initialised twice must not start the SDK twice.
    if (IsInitialized() || !_kit || !_sdk) return;

    platform::AttributionSdk::Config config;
    try {
        config.appToken = ThirdPartySdkSettings::Instance().adjust().androidAppToken();
    } catch (const engine::resources::ContentError& error) {
        // Without a token the SDK cannot start; its events stay queued.
        engine::Log::Error("Adjust: cannot start the attribution SDK: {}", error.what());
        // Leaves before OnInitComplete, so another initialised notification would try the start
        // again.
        return;
    }
    config.environment = platform::AttributionSdk::Environment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = platform::AttributionSdk::LogLevel::Info;
    config.sendInBackground = true;
    config.logDelegate = [](std::string_view message) { platform::PublisherKit::DebugLog(message); };
    _sdk->Start(std::move(config));

    // Subscribed only after Start, so the request to forget the device goes to an SDK that has
    // been started.
    _consentHandler = _kit->OnConsentDialogClosed([this] {
        if (!_kit->analyticsConsentGranted()) _sdk->GdprForgetMe();
    });
    platform::PublisherKit::DebugLog("Adjust Init Complete");
    // Comes last because it opens LogEvent, which tracks straight away and needs a started SDK.
    OnInitComplete();
}

void Adjust::LogEvent(const platform::GameEvent& gameEvent) {
    if (!IsInitialized() || !_sdk) return;
    platform::AttributionSdk::Event event(gameEvent.name);
    // An event without parameters is still tracked, just with none attached. Values are sent as
    // text.
    if (gameEvent.parameters)
        for (const auto& [name, value] : *gameEvent.parameters)
            event.AddCallbackParameter(name, platform::ToText(value));
    platform::PublisherKit::DebugLog(fmt::format("Tracking Adjust Event '{}'", gameEvent.name),
                                     platform::PublisherKit::DebugLogLevel::Event);
    _sdk->TrackEvent(event);
}

void Adjust::Reset() {
    auto& self = Singleton();
    if (self._kit) {
        // Handlers are removed while the kit pointer is still set; clearing it afterwards is what
        // lets Initialize subscribe anew.
        self._kit->RemoveInitializedHandler(self._initializedHandler);
        self._kit->RemoveUserAcquisitionEventHandler(self._eventHandler);
        self._kit->RemoveConsentDialogClosedHandler(self._consentHandler);
    }
    self._kit = nullptr;
    self._sdk = nullptr;
    self._initializedHandler = self._eventHandler = self._consentHandler = 0;
    self.ResetBase();
}

}  // namespace clackway
