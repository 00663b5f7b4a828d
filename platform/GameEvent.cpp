/*
 * Turns an event value into text by visiting its variant.
 */
#include "platform/GameEvent.h"

#include <fmt/format.h>

namespace platform {

std::string ToText(const GameEventValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            // Chosen at compile time per alternative: a string skips formatting, while 42 becomes
            // "42".
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        value);
}

}  // namespace platform
