/*
 * Relays notifications to handlers held in four separate lists, and records level reports and the
 * consent answer in one process-wide object. Flags are written before the matching handlers run,
 * so a handler that queries the kit sees the new value. Published events are not stored: a handler
 * added later does not receive them.
 */
#include "platform/PublisherKit.h"

#include <string>

#include "engine/core/Log.h"

namespace platform {

PublisherKit& PublisherKit::Instance() {
    static PublisherKit instance;
    return instance;
}

void PublisherKit::DebugLog(std::string_view message, DebugLogLevel level) {
    if (level == DebugLogLevel::Event)
        engine::Log::Debug("[PublisherKit] [Event] {}", message);
    else
        engine::Log::Debug("[PublisherKit] {}", message);
}

void PublisherKit::NotifyInitialized() {
    _isInitialized = true;
    DebugLog("Initialized");
    // Nothing checks the flag first, so a second call notifies the handlers again.
    _initialized.Invoke();
}

void PublisherKit::PublishGameEvent(const GameEvent& gameEvent) {
    _gameEvents.Invoke(gameEvent);
}

void PublisherKit::PublishUserAcquisitionEvent(const GameEvent& gameEvent) {
    _userAcquisitionEvents.Invoke(gameEvent);
}

void PublisherKit::CloseConsentDialog(bool analyticsConsentGranted) {
    _analyticsConsentGranted = analyticsConsentGranted;
    _consentClosed.Invoke();
}

void PublisherKit::LogLevelStarted(int level, std::optional<int> score, std::vector<AnalyticsSdkParameter> parameters) {
    _levelReports.push_back({LevelReport::Kind::Started, level, score, std::move(parameters)});
}

void PublisherKit::LogLevelComplete(int level, std::optional<int> score,
                                    std::vector<AnalyticsSdkParameter> parameters) {
    _levelReports.push_back({LevelReport::Kind::Complete, level, score, std::move(parameters)});
}

void PublisherKit::Reset() {
    _isInitialized = false;
    _analyticsConsentGranted = true;
    // Clearing a list leaves its id counter running, so an id kept from before the reset cannot
    // remove a handler added afterwards.
    _initialized.Clear();
    _gameEvents.Clear();
    _userAcquisitionEvents.Clear();
    _consentClosed.Clear();
    _levelReports.clear();
}

}  // namespace platform
