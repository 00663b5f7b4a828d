/*
 * Cuts a piece out of a copy of the text, at the position found in the untouched original.
 */
#include "game/common/StringExtensions.h"

namespace clackway::StringExtensions {

std::string TrimEnd(std::string_view self, std::string_view trimString) {
    std::string result(self);
    if (trimString.empty()) return result;
    const auto at = self.rfind(trimString);
    if (at != std::string_view::npos) result.erase(at, trimString.size());
    return result;
}

}  // namespace clackway::StringExtensions
