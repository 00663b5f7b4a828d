#pragma once
// Desktop stand-in of the analytics SDK: user properties and events with typed parameters, kept in memory.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnalyticsSdkParameter.h"

namespace platform {

class AnalyticsSdk {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsSdkParameter> parameters;
    };

    // The process-wide SDK.
    static AnalyticsSdk& Instance();

    void SetUserProperty(std::string_view name, std::string_view value);
    // The property's value, or none when it was never set.
    std::optional<std::string> userProperty(std::string_view name) const;

    void LogEvent(std::string_view name, std::vector<AnalyticsSdkParameter> parameters = {});
    const std::vector<Event>& events() const { return _events; }

    // Forgets every property and event.
    void Reset();

private:
    std::map<std::string, std::string, std::less<>> _userProperties;
    std::vector<Event> _events;
};

}  // namespace platform
