#pragma once
// Desktop stand-in of the attribution SDK: a configuration, a start, tracked events with callback parameters and a
// "forget this device" request, all kept in memory.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class AttributionSdk {
public:
    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

    struct Config {
        std::string appToken;
        Environment environment = Environment::Sandbox;
        bool allowSuppressLogLevel = false;
        LogLevel logLevel = LogLevel::Info;
        bool sendInBackground = false;
        // Receives the SDK's own log messages.
        std::function<void(std::string_view)> logDelegate;
    };

    class Event {
    public:
        explicit Event(std::string eventToken) : _eventToken(std::move(eventToken)) {}
        void AddCallbackParameter(std::string key, std::string value) {
            _callbackParameters.emplace_back(std::move(key), std::move(value));
        }
        const std::string& eventToken() const { return _eventToken; }
        const std::vector<std::pair<std::string, std::string>>& callbackParameters() const {
            return _callbackParameters;
        }

    private:
        std::string _eventToken;
        std::vector<std::pair<std::string, std::string>> _callbackParameters;
    };

    // The process-wide SDK.
    static AttributionSdk& Instance();

    // Starts the SDK; it reports "Started in <environment> with app token <token>" through the log delegate.
    void Start(Config config);
    bool isStarted() const { return _isStarted; }
    const Config& config() const { return _config; }

    // Records the event; an SDK that has not started drops it.
    void TrackEvent(const Event& event);
    const std::vector<Event>& trackedEvents() const { return _trackedEvents; }

    // Asks the attribution service to forget this device.
    void GdprForgetMe() { _forgotten = true; }
    bool forgotten() const { return _forgotten; }

    void Reset();

private:
    bool _isStarted = false;
    bool _forgotten = false;
    Config _config;
    std::vector<Event> _trackedEvents;
};

}  // namespace platform
