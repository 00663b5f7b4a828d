#pragma once
// Strict readers for the members of stored records. nlohmann's own conversions accept booleans and
// fractions as integers and wrap out-of-range numbers; a stored record must not. Each failure throws
// std::runtime_error naming the member, which the save store turns into "unreadable entry".
// Pulls in <nlohmann/json.hpp>: for the records' .cpp files only.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace clackway {

class SaveDataJson {
public:
    static void RequireObject(const nlohmann::json& json) {
        if (!json.is_object()) throw std::runtime_error("the entry is not a JSON object");
    }

    // A missing member keeps the fresh value, as records stored by an older version lack newer members.
    static std::int32_t Int32(const nlohmann::json& json, std::string_view name, std::int32_t fresh) {
        const auto it = json.find(name);
        if (it == json.end()) return fresh;
        return AsInt32(*it, name);
    }

    static std::int32_t AsInt32(const nlohmann::json& value, std::string_view name) {
        if (value.is_number_integer()) {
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

    static std::string String(const nlohmann::json& json, std::string_view name, std::string_view fresh) {
        const auto it = json.find(name);
        if (it == json.end()) return std::string(fresh);
        if (!it->is_string()) throw std::runtime_error(Describe(name, "is not text"));
        return it->get<std::string>();
    }

    // Absent or null both read as "no value".
    static std::optional<std::string> OptionalString(const nlohmann::json& json, std::string_view name) {
        const auto it = json.find(name);
        if (it == json.end() || it->is_null()) return std::nullopt;
        if (!it->is_string()) throw std::runtime_error(Describe(name, "is neither text nor null"));
        return it->get<std::string>();
    }

    // The member as an array, or null when it is missing.
    static const nlohmann::json* Array(const nlohmann::json& json, std::string_view name) {
        const auto it = json.find(name);
        if (it == json.end()) return nullptr;
        if (!it->is_array()) throw std::runtime_error(Describe(name, "is not an array"));
        return &*it;
    }

    static std::string Describe(std::string_view name, std::string_view problem) {
        return "member " + std::string(name) + " " + std::string(problem);
    }
};

}  // namespace clackway
