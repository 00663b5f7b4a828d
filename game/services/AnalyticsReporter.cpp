/*
 * Turns game events into named analytics events, each sent through AnalyticsManager first and then
 * written to the log. Level starts and completions use the manager's own level operations, which
 * keep the level clock, so a start must be reported before its completion for the time to be
 * measured. Events with parameters go through LogEventWithParameters, which logs them as JSON
 * text.
 */
#include "game/services/AnalyticsReporter.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/Log.h"

namespace clackway {

AnalyticsReporter::AnalyticsReporter() : AnalyticsReporter(AnalyticsManager::Instance()) {}

AnalyticsReporter::AnalyticsReporter(AnalyticsManager& manager) : _manager(manager) {}

void AnalyticsReporter::ReportStartLevel(std::int32_t level) {
    _manager.LogStartLevel(level);
    engine::Log::Warning("[Analytics] log_start_level: {}", level);
}

void AnalyticsReporter::ReportAchieveLevel(std::int32_t level) {
    _manager.LogAchieveLevel(level);
    engine::Log::Warning("[Analytics] log_achieve_level: {}", level);
    // Sent in addition to the completion: level 20 also sends "level_achieved_lv20", while level
    // 21 sends the completion alone.
    if (level == 10 || level == 20 || level == 30) {
        const std::string name = fmt::format("level_achieved_lv{}", level);
        _manager.LogEvent(name);
        engine::Log::Warning("[Analytics] {}", name);
    }
}

void AnalyticsReporter::ReportLevelFailed(std::int32_t level, std::string_view reason) {
    LogEventWithParameters("log_level_failed",
                           {AnalyticsParameter("level", level), AnalyticsParameter("reason", std::string(reason))});
}

void AnalyticsReporter::ReportRewardContinue(std::int32_t level) {
    LogEventWithParameters("reward_continue", {AnalyticsParameter("level", level)});
}

void AnalyticsReporter::ReportRewardCoinOnClear(std::int32_t level) {
    LogEventWithParameters("reward_coin_on_clear", {AnalyticsParameter("level", level)});
}

void AnalyticsReporter::ReportRewardCoinOnSkin() {
    _manager.LogEvent("reward_coin_on_skin");
    engine::Log::Warning("[Analytics] reward_coin_on_skin");
}

void AnalyticsReporter::ReportRewardNewSkin() {
    _manager.LogEvent("reward_new_skin");
    engine::Log::Warning("[Analytics] reward_new_skin");
}

void AnalyticsReporter::ReportGiveSkin(std::string_view code, SkinRoute route) {
    // The route travels as its name, so renaming a string in ToString changes the reported value.
    LogEventWithParameters(
        "give_skin", {AnalyticsParameter("code", std::string(code)), AnalyticsParameter("route", ToString(route))});
}

std::string AnalyticsReporter::ToString(SkinRoute route) {
    switch (route) {
        case SkinRoute::CoinUnlock:
            return "CoinUnlock";
        case SkinRoute::RewardUnlock:
            return "RewardUnlock";
        case SkinRoute::ChestRoom:
            return "ChestRoom";
        case SkinRoute::NewSkin:
            return "NewSkin";
    }
    // Only a value outside the enumeration gets here; a route cast from 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(route));
}

std::string AnalyticsReporter::ToJson(std::span<const AnalyticsParameter> parameters) {
    std::string json = "{";
    for (const auto& parameter : parameters) {
        // A size above 1 means a parameter already follows the opening brace, so the first gets no
        // comma and an empty list gives "{}". Level 3 with reason HitWall gives
        // {"level":"3","reason":"HitWall"}.
        if (json.size() > 1) json += ',';
        json += '"';
        json += parameter.Name;
        json += "\":\"";
        json += parameter.ValueText();
        json += '"';
    }
    json += '}';
    return json;
}

void AnalyticsReporter::LogEventWithParameters(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    // A parameter that fails conversion throws here, so no log line is written for an event that
    // was not sent.
    _manager.LogEvent(name, parameters);
    engine::Log::Warning("[Analytics] {}: {}", name, ToJson(parameters));
}

}  // namespace clackway
