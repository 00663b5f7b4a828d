/*
 * Keeps analytics user properties and events in memory for the whole process, so what one caller
 * stores stays readable by others until Reset.
 */
#include "platform/AnalyticsSdk.h"

namespace platform {

AnalyticsSdk& AnalyticsSdk::Instance() {
    static AnalyticsSdk instance;
    return instance;
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    // A repeated name overwrites the earlier value.
    _userProperties.insert_or_assign(std::string(name), std::string(value));
}

std::optional<std::string> AnalyticsSdk::userProperty(std::string_view name) const {
    // The map's transparent comparator lets the view be looked up without building a string.
    const auto it = _userProperties.find(name);
    if (it == _userProperties.end()) return std::nullopt;
    return it->second;
}

void AnalyticsSdk::LogEvent(std::string_view name, std::vector<AnalyticsSdkParameter> parameters) {
    _events.push_back({std::string(name), std::move(parameters)});
}

void AnalyticsSdk::Reset() {
    _userProperties.clear();
    _events.clear();
}

}  // namespace platform
