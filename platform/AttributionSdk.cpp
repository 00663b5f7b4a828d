/*
 * Holds one process-wide attribution state in memory: Start stores the configuration and opens the
 * gate that TrackEvent checks, and Reset closes it again.
 */
#include "platform/AttributionSdk.h"

#include <fmt/format.h>

namespace platform {

AttributionSdk& AttributionSdk::Instance() {
    static AttributionSdk instance;
    return instance;
}

void AttributionSdk::Start(Config config) {
    _config = std::move(config);
    _isStarted = true;
    // The parameter has been moved from, so the delegate and level must be read from the member.
    if (_config.logDelegate && _config.logLevel != LogLevel::Suppress)
        _config.logDelegate(fmt::format("Started in {} with app token {}",
                                        _config.environment == Environment::Production ? "production" : "sandbox",
                                        _config.appToken));
}

void AttributionSdk::TrackEvent(const Event& event) {
    if (_isStarted) _trackedEvents.push_back(event);
}

void AttributionSdk::Reset() {
    _isStarted = false;
    _forgotten = false;
    // Replacing the configuration also releases the log delegate and whatever it captured.
    _config = Config{};
    _trackedEvents.clear();
}

}  // namespace platform
