#pragma once
// Parsing outside JSON text (content, saves, remote configuration) with its nesting bounded. The JSON library walks
// trees recursively when it copies or prints them, so a file of a hundred thousand '[' would overflow the stack long
// after it parsed; no file the game reads nests anywhere near the bound. Include only in .cpp files.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::resources {

// Deepest nesting of arrays and objects accepted in outside text.
inline constexpr int MAX_JSON_DEPTH = 128;

// The text nests deeper than the bound (a nlohmann::json::exception is thrown for every other fault).
class JsonTooDeepError : public std::runtime_error {
public:
    JsonTooDeepError() : std::runtime_error("nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels") {}
};

// The parsed text; throws JsonTooDeepError past the bound and the library's exceptions (bad syntax, a number out of
// range such as 1e400) otherwise.
inline nlohmann::json ParseBoundedJson(std::string_view text) {
    return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= MAX_JSON_DEPTH)
            throw JsonTooDeepError();
        return true;
    });
}

}  // namespace engine::resources
