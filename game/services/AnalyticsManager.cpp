/*
 * Sends user properties and named events straight to the analytics SDK, and level starts and
 * completions to the publisher kit. One level is timed at a time: LogStartLevel stores the level
 * and the clock's ticks, and LogAchieveLevel turns them into a duration and clears them.
 */
#include "game/services/AnalyticsManager.h"

#include <chrono>
#include <utility>

#include "platform/AnalyticsSdk.h"
#include "platform/PublisherKit.h"

namespace clackway {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UNIX_EPOCH_TICKS = 621355968000000000;

}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
    static AnalyticsManager instance(platform::AnalyticsSdk::Instance(), platform::PublisherKit::Instance());
    return instance;
}

// An empty clock falls back to SystemUtcTicks here and in setClock, since calling an empty
// std::function would throw.
AnalyticsManager::AnalyticsManager(platform::AnalyticsSdk& analyticsSdk, platform::PublisherKit& publisherKit,
                                   Clock clock)
    : _analyticsSdk(analyticsSdk), _publisherKit(publisherKit), _clock(clock ? std::move(clock) : SystemUtcTicks) {}

std::int64_t AnalyticsManager::SystemUtcTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    // One second after the Unix epoch gives 621355968000000000 + 10000000 ticks.
    return UNIX_EPOCH_TICKS + std::chrono::duration_cast<Ticks>(sinceUnixEpoch).count();
}

void AnalyticsManager::setClock(Clock clock) {
    _clock = clock ? std::move(clock) : SystemUtcTicks;
}

void AnalyticsManager::ResetLevelClock() {
    _currentLevel = 0;
    _startTime = 0;
}

void AnalyticsManager::SetUserProperty(std::string_view name, std::string_view value) {
    _analyticsSdk.SetUserProperty(name, value);
}

void AnalyticsManager::LogInstall() {
    LogEvent("install");
}

void AnalyticsManager::LogImpressionInterstitial() {
    LogEvent("ad_imp_inter");
}

void AnalyticsManager::LogImpressionReward() {
    LogEvent("ad_imp_reward");
}

void AnalyticsManager::LogStartLevel(std::int32_t level) {
    _publisherKit.LogLevelStarted(level, std::nullopt, {platform::AnalyticsSdkParameter("level", std::int64_t{level})});
    _currentLevel = level;
    // Read after the kit call, so the time spent reporting the start does not count towards the
    // level.
    _startTime = _clock();
}

void AnalyticsManager::LogAchieveLevel(std::int32_t level) {
    // Level numbers start at 1, so a current level of 0 means no clock is running.
    const bool running = _currentLevel != 0 && level == _currentLevel;
    // A start at tick 1000000000 and a completion at 1325000000 give 325000000 ticks, reported as
    // 32.5 seconds.
    const double duration = running ? static_cast<double>(_clock() - _startTime) * SECONDS_PER_TICK : 0.0;
    _publisherKit.LogLevelComplete(level, std::nullopt,
                                   {platform::AnalyticsSdkParameter("level", std::int64_t{level}),
                                    platform::AnalyticsSdkParameter("time", duration)});
    // Cleared even when the level did not match, so a repeated completion without a new start
    // reports 0.
    ResetLevelClock();
}

void AnalyticsManager::LogEvent(std::string_view name) {
    _analyticsSdk.LogEvent(name);
}

void AnalyticsManager::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    std::vector<platform::AnalyticsSdkParameter> converted;
    converted.reserve(parameters.size());
    // A parameter whose value does not match its type throws here, before any of the event is
    // sent.
    for (const auto& parameter : parameters) converted.push_back(parameter.ToSdkParameter());
    _analyticsSdk.LogEvent(name, std::move(converted));
}

}  // namespace clackway
