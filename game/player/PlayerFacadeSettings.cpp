// PlayerFacade::Settings' reading and rules live apart from the facade so that only this file pays for the JSON
// parser.
#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/BoundedJson.h"
#include "game/player/PlayerFacade.h"

namespace clackway {
namespace {

bool IsBlank(std::string_view text) {
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::optional<PlayerFacade::Settings> PlayerFacade::Settings::FromJSON(std::string_view json) {
    if (IsBlank(json) || json == "{}") return std::nullopt;

    // Parsed without exceptions: most remote texts that go wrong are refused here, and a refusal should cost little.
    using Fault = engine::resources::BoundedJsonParse::Fault;
    engine::resources::BoundedJsonParse bounded = engine::resources::TryParseBoundedJson(json);
    if (bounded.fault == Fault::TooDeep) {
        engine::Log::Error("PlayerFacade.Settings: the remote player settings {}", bounded.error);
        return std::nullopt;
    }
    if (bounded.fault == Fault::Malformed) {
        // The parser's message says where and why the text broke, which the text alone does not.
        engine::Log::Error("PlayerFacade.Settings: cannot parse the remote player settings: {}", bounded.error);
        return std::nullopt;
    }
    const nlohmann::json& parsed = bounded.value;
    if (!parsed.is_object()) {
        engine::Log::Error("PlayerFacade.Settings: the remote player settings are not a JSON object: {}", json);
        return std::nullopt;
    }

    // "{ }" or "{}" with surrounding blanks mean the same as "{}": nothing to replace.
    if (parsed.empty()) return std::nullopt;

    Settings settings;
    // Unknown members are ignored, as the engine's object reader does; a known member that is not a number that
    // fits a float would give a record nobody asked for, so the whole text is refused.
    for (const auto& [name, field] : Members()) {
        const auto member = parsed.find(name);
        if (member == parsed.end()) continue;
        const bool fits = member->is_number() &&
                          std::fabs(member->get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
        if (!fits) {
            engine::Log::Error("PlayerFacade.Settings: member {} of the remote player settings is not a number: {}",
                               name, member->dump());
            return std::nullopt;
        }
        settings.*field = static_cast<float>(member->get<double>());
    }
    // A record the settings asset could not hold either (a spacing of 0 would put a domino down every frame) is
    // refused whole, so the asset's record stays in force.
    if (const auto fault = settings.FirstFault()) {
        engine::Log::Error("PlayerFacade.Settings: ignoring the remote player settings: member {} {}", fault->field,
                           fault->detail);
        return std::nullopt;
    }
    return settings;
}

std::span<const PlayerFacade::Settings::Member> PlayerFacade::Settings::Members() {
    static constexpr Member MEMBERS[] = {
        {"_minMoveSpeed", &Settings::_minMoveSpeed},
        {"_maxMoveSpeed", &Settings::_maxMoveSpeed},
        {"_minSwipeDistance", &Settings::_minSwipeDistance},
        {"_maxSwipeDistance", &Settings::_maxSwipeDistance},
        {"_maxInputDistanceBetweenStartAndCurrent", &Settings::_maxInputDistanceBetweenStartAndCurrent},
        {"_maxDegreesDeltaPerSec", &Settings::_maxDegreesDeltaPerSec},
        {"_distanceBetweenDominoes", &Settings::_distanceBetweenDominoes},
    };
    return MEMBERS;
}

std::optional<PlayerFacade::Settings::Fault> PlayerFacade::Settings::FirstFault() const {
    for (const auto& [name, field] : Members()) {
        const float value = this->*field;
        if (!std::isfinite(value)) return Fault{name, "must be a finite number"};
        if (value < 0.0f) return Fault{name, fmt::format("cannot be negative, found {}", value)};
    }
    if (!(_distanceBetweenDominoes > 0.0f))
        return Fault{"_distanceBetweenDominoes", "must be above 0: every frame would put a domino down"};
    if (_minSwipeDistance > _maxSwipeDistance)
        return Fault{"_minSwipeDistance",
                     fmt::format("({}) cannot be above _maxSwipeDistance ({})", _minSwipeDistance, _maxSwipeDistance)};
    return std::nullopt;
}

}  // namespace clackway
