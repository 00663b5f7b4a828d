/*
 * Simulates initialisation synchronously: the completion handler runs before Init returns, on
 * success and on failure alike, and app events are kept only once initialised.
 */
#include "platform/SocialSdk.h"

namespace platform {

SocialSdk& SocialSdk::Instance() {
    static SocialSdk instance;
    return instance;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    // Failing merely skips this assignment, so an SDK that was already initialised stays
    // initialised.
    if (!_failInitialization) _isInitialized = true;
    if (onInitComplete) onInitComplete();
}

void SocialSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                            const std::optional<std::map<std::string, GameEventValue>>& parameters) {
    if (_isInitialized) _appEvents.push_back({std::string(name), valueToSum, parameters});
}

void SocialSdk::Reset() {
    _isInitialized = false;
    _failInitialization = false;
    _activationCount = 0;
    _appEvents.clear();
}

}  // namespace platform
