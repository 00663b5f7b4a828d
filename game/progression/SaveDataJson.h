#pragma once
// Strict readers for the members of stored records. nlohmann's own conversions accept booleans and
// fractions as integers and wrap out-of-range numbers; a stored record must not. Each failure throws
// std::runtime_error naming the member, which the save store turns into "unreadable entry".
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace clackway {

class SaveDataJson {
public:
    static void RequireObject(const nlohmann::json& json);

    // A missing member keeps the fresh value, as records stored by an older version lack newer members.
    static std::int32_t Int32(const nlohmann::json& json, std::string_view name, std::int32_t fresh);
    // Like Int32, and a stored value below minimum is refused as well.
    static std::int32_t Int32AtLeast(const nlohmann::json& json, std::string_view name, std::int32_t fresh,
                                     std::int32_t minimum);
    static std::string String(const nlohmann::json& json, std::string_view name, std::string_view fresh);
    // Like String, and stored empty text is refused as well.
    static std::string NonEmptyString(const nlohmann::json& json, std::string_view name, std::string_view fresh);
    // Absent or null both read as "no value".
    static std::optional<std::string> OptionalString(const nlohmann::json& json, std::string_view name);
    // The member as an array, or null when it is missing.
    static const nlohmann::json* Array(const nlohmann::json& json, std::string_view name);

    static std::string Describe(std::string_view name, std::string_view problem);

private:
    static std::int32_t AsInt32(const nlohmann::json& value, std::string_view name);
};

}  // namespace clackway
