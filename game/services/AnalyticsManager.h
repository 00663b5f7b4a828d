#pragma once
// The facade over the analytics services: user properties to the analytics SDK, level start and completion (with
// the time the level took) to the publisher kit's analytics layer, named events with typed parameters.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/services/AnalyticsParameter.h"

namespace platform {
class AnalyticsSdk;
class PublisherKit;
}  // namespace platform

namespace clackway {

class AnalyticsManager {
public:
    // The current UTC time in 100-nanosecond ticks.
    using Clock = std::function<std::int64_t()>;

    static constexpr double SECONDS_PER_TICK = 1e-7;

    // The process-wide instance over the process-wide SDKs and the system clock.
    static AnalyticsManager& Instance();

    AnalyticsManager(platform::AnalyticsSdk& analyticsSdk, platform::PublisherKit& publisherKit,
                     Clock clock = SystemUtcTicks);

    // Ticks since 0001-01-01 00:00 UTC.
    static std::int64_t SystemUtcTicks();
    // Replaces the clock (tests use a fixed one).
    void setClock(Clock clock);
    // Forgets the running level.
    void ResetLevelClock();

    // The level last started, 0 when none.
    std::int32_t currentLevel() const { return _currentLevel; }
    // The UTC ticks at that start, 0 when none.
    std::int64_t startTime() const { return _startTime; }

    void SetUserProperty(std::string_view name, std::string_view value);
    void LogInstall();
    void LogImpressionInterstitial();
    void LogImpressionReward();
    // Reports the level start and starts the level clock (a retry restarts it).
    void LogStartLevel(std::int32_t level);
    // Reports the completion with the time since the level's start (0 when another level was started last) and
    // clears the level clock.
    void LogAchieveLevel(std::int32_t level);
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);

private:
    platform::AnalyticsSdk& _analyticsSdk;
    platform::PublisherKit& _publisherKit;
    Clock _clock;
    std::int32_t _currentLevel = 0;
    std::int64_t _startTime = 0;
};

}  // namespace clackway
