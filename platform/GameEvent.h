#pragma once
// One game event as the publisher kit publishes it: a name and, when present, a dictionary of parameters.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform {

using GameEventValue = std::variant<std::int64_t, double, std::string>;

struct GameEvent {
    std::string name;
    std::optional<std::map<std::string, GameEventValue>> parameters;

    bool operator==(const GameEvent&) const = default;
};

// The value as text: integers in decimal, doubles in their shortest round-trip form, texts as they are.
std::string ToText(const GameEventValue& value);

}  // namespace platform
