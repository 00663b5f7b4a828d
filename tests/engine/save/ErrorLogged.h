#pragma once
// True when the capture holds an error line containing every given piece of text.
#include <initializer_list>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::save::test {

inline bool ErrorLogged(const LogCapture& log, std::initializer_list<std::string_view> pieces) {
    for (const auto& line : log.lines()) {
        if (line.level != LogLevel::Error) continue;
        bool all = true;
        for (std::string_view piece : pieces) all = all && line.text.find(piece) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace engine::save::test
