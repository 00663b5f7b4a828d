/*
 * Turns a typed parameter into the SDK's form or into text. ToSdkParameter goes by Type and checks
 * it against what Value holds, because both are public and can be changed separately; ValueText
 * looks at Value alone.
 */
#include "game/services/AnalyticsParameter.h"

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace clackway {

platform::AnalyticsSdkParameter AnalyticsParameter::ToSdkParameter() const {
    switch (Type) {
        case ValueType::Int:
        case ValueType::Long:
            // Either integer width is accepted for both integer types, and the narrower one is
            // widened to 64 bits.
            if (const auto* v = std::get_if<std::int32_t>(&Value)) return {Name, static_cast<std::int64_t>(*v)};
            if (const auto* v = std::get_if<std::int64_t>(&Value)) return {Name, *v};
            break;
        case ValueType::Double:
            if (const auto* v = std::get_if<double>(&Value)) return {Name, *v};
            break;
        case ValueType::String:
            if (const auto* v = std::get_if<std::string>(&Value)) return {Name, *v};
            break;
        default:
            throw engine::ArgumentOutOfRangeError(
                "Type", fmt::format("unknown parameter type {}", static_cast<std::int32_t>(Type)));
    }
    // Reached by the breaks above, when Value holds another alternative than Type names.
    throw engine::ArgumentError("Value", "the value does not match the parameter type");
}

std::string AnalyticsParameter::ValueText() const {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        Value);
}

}  // namespace clackway
