#pragma once
// Desktop stand-in of the social and app-events SDK: initialisation with a completion handler, app activation and
// app events, kept in memory. Tests can make the initialisation fail.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameEvent.h"

namespace platform {

class SocialSdk {
public:
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        std::optional<std::map<std::string, GameEventValue>> parameters;
    };

    // The process-wide SDK.
    static SocialSdk& Instance();

    bool isInitialized() const { return _isInitialized; }
    // Initialises (unless told to fail) and then calls the completion handler, which reads isInitialized().
    void Init(std::function<void()> onInitComplete);
    // Makes later initialisations fail.
    void setFailInitialization(bool fail) { _failInitialization = fail; }

    void ActivateApp() { ++_activationCount; }
    int activationCount() const { return _activationCount; }

    // Records the event; an SDK that is not initialised drops it.
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const std::optional<std::map<std::string, GameEventValue>>& parameters);
    const std::vector<AppEvent>& appEvents() const { return _appEvents; }

    void Reset();

private:
    bool _isInitialized = false;
    bool _failInitialization = false;
    int _activationCount = 0;
    std::vector<AppEvent> _appEvents;
};

}  // namespace platform
