#pragma once
// Small string operations the game uses on object names.
#include <string>
#include <string_view>

namespace clackway::StringExtensions {

// Removes the last occurrence of trimString wherever it stands (ordinal comparison);
// without an occurrence the text comes back unchanged. "x(Clone)y" trimmed of "(Clone)" is "xy".
std::string TrimEnd(std::string_view self, std::string_view trimString);

}  // namespace clackway::StringExtensions
