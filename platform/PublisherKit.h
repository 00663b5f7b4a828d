#pragma once
// Desktop stand-in of the publisher's kit: its "initialised" notification, its streams of game events and of
// user-acquisition events, its consent dialog's "closed" notification, its analytics layer (level started and
// level complete, kept in memory) and its debug log, which writes through the engine log.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AnalyticsSdkParameter.h"
#include "platform/GameEvent.h"
#include "platform/HandlerList.h"

namespace platform {

class PublisherKit {
public:
    // The kit's debug log levels: plain messages and event traces.
    enum class DebugLogLevel { Default, Event };

    struct LevelReport {
        enum class Kind { Started, Complete };
        Kind kind;
        int level;
        std::optional<int> score;
        std::vector<AnalyticsSdkParameter> parameters;
    };

    // The process-wide kit.
    static PublisherKit& Instance();

    // Writes one line of the kit's debug log: "[PublisherKit] " + message at the default level,
    // "[PublisherKit] [Event] " + message at the event level; both at the engine log's debug level.
    static void DebugLog(std::string_view message, DebugLogLevel level = DebugLogLevel::Default);

    HandlerId OnInitialized(HandlerList<>::Handler handler) { return _initialized.Add(std::move(handler)); }
    void RemoveInitializedHandler(HandlerId id) { _initialized.Remove(id); }
    bool isInitialized() const { return _isInitialized; }
    // The kit has finished starting: sets the flag, logs "Initialized" and notifies the handlers.
    void NotifyInitialized();

    HandlerId OnGameEvent(HandlerList<GameEvent>::Handler handler) { return _gameEvents.Add(std::move(handler)); }
    void RemoveGameEventHandler(HandlerId id) { _gameEvents.Remove(id); }
    void PublishGameEvent(const GameEvent& gameEvent);

    HandlerId OnUserAcquisitionEvent(HandlerList<GameEvent>::Handler handler) {
        return _userAcquisitionEvents.Add(std::move(handler));
    }
    void RemoveUserAcquisitionEventHandler(HandlerId id) { _userAcquisitionEvents.Remove(id); }
    void PublishUserAcquisitionEvent(const GameEvent& gameEvent);

    HandlerId OnConsentDialogClosed(HandlerList<>::Handler handler) { return _consentClosed.Add(std::move(handler)); }
    void RemoveConsentDialogClosedHandler(HandlerId id) { _consentClosed.Remove(id); }
    bool analyticsConsentGranted() const { return _analyticsConsentGranted; }
    // The player closed the consent dialog with this answer.
    void CloseConsentDialog(bool analyticsConsentGranted);

    void LogLevelStarted(int level, std::optional<int> score, std::vector<AnalyticsSdkParameter> parameters = {});
    void LogLevelComplete(int level, std::optional<int> score, std::vector<AnalyticsSdkParameter> parameters = {});
    const std::vector<LevelReport>& levelReports() const { return _levelReports; }

    // Back to a kit that has not started: no handlers, no reports, consent granted.
    void Reset();

private:
    bool _isInitialized = false;
    bool _analyticsConsentGranted = true;
    HandlerList<> _initialized;
    HandlerList<GameEvent> _gameEvents;
    HandlerList<GameEvent> _userAcquisitionEvents;
    HandlerList<> _consentClosed;
    std::vector<LevelReport> _levelReports;
};

}  // namespace platform
