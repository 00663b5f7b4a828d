/*
 * Reads typed members out of a parsed save record and throws instead of converting a value of the
 * wrong type or range. The integer readers end in AsInt32 and NonEmptyString builds on String, so
 * each type rule stands in one place. A missing member is no error: the caller gets its fresh
 * value, no value or a null pointer.
 */
#include "game/progression/SaveDataJson.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace clackway {

// Needed before the readers: find on a JSON value that is no object reports nothing found, so a
// stored list would pass as a record with every member missing.
void SaveDataJson::RequireObject(const nlohmann::json& json) {
    if (!json.is_object()) throw std::runtime_error("the entry is not a JSON object");
}

std::int32_t SaveDataJson::Int32(const nlohmann::json& json, std::string_view name, std::int32_t fresh) {
    const auto it = json.find(name);
    // Only absence gives the fresh value; a member stored as null goes on to AsInt32 and throws.
    if (it == json.end()) return fresh;
    return AsInt32(*it, name);
}

std::int32_t SaveDataJson::Int32AtLeast(const nlohmann::json& json, std::string_view name, std::int32_t fresh,
                                        std::int32_t minimum) {
    const std::int32_t value = Int32(json, name, fresh);
    // The fresh value is tested too, so it must not lie below minimum itself.
    if (value < minimum) throw std::runtime_error(Describe(name, "is below " + std::to_string(minimum)));
    return value;
}

std::int32_t SaveDataJson::AsInt32(const nlohmann::json& value, std::string_view name) {
    if (value.is_number_integer()) {
        // Unsigned numbers are compared as unsigned: read as signed, 18446744073709551615 would
        // become -1 and pass.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return static_cast<std::int32_t>(value.get<std::uint64_t>());
        } else {
            const std::int64_t number = value.get<std::int64_t>();
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(number);
        }
    }
    throw std::runtime_error(Describe(name, "is not a 32-bit integer"));
}

std::string SaveDataJson::String(const nlohmann::json& json, std::string_view name, std::string_view fresh) {
    const auto it = json.find(name);
    if (it == json.end()) return std::string(fresh);
    if (!it->is_string()) throw std::runtime_error(Describe(name, "is not text"));
    return it->get<std::string>();
}

std::string SaveDataJson::NonEmptyString(const nlohmann::json& json, std::string_view name, std::string_view fresh) {
    std::string text = String(json, name, fresh);
    // An empty fresh value also throws when the member is missing.
    if (text.empty()) throw std::runtime_error(Describe(name, "is empty"));
    return text;
}

std::optional<std::string> SaveDataJson::OptionalString(const nlohmann::json& json, std::string_view name) {
    const auto it = json.find(name);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw std::runtime_error(Describe(name, "is neither text nor null"));
    return it->get<std::string>();
}

const nlohmann::json* SaveDataJson::Array(const nlohmann::json& json, std::string_view name) {
    const auto it = json.find(name);
    if (it == json.end()) return nullptr;
    if (!it->is_array()) throw std::runtime_error(Describe(name, "is not an array"));
    // Points into json, so it holds only while that value lives unchanged.
    return &*it;
}

std::string SaveDataJson::Describe(std::string_view name, std::string_view problem) {
    return "member " + std::string(name) + " " + std::string(problem);
}

}  // namespace clackway
