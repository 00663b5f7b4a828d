/*
 * Converts colours between float and 8-bit channels, parses hex text and interpolates. Parsing
 * builds a Color32 first, so ToColor32 on the result gives the parsed bytes back.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t To8(float c) {
    if (!(c == c)) return 0;  // NaN would reach lround, whose result is then unspecified
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32 Color::ToColor32() const {
    return {To8(r), To8(g), To8(b), To8(a)};
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    int digits[8];
    // Checked before the loop so that it stays within the 8 entries of digits. Four digits (#RGBA)
    // are rejected.
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    Color32 c;
    // Times 17 repeats a hex digit: 8 becomes 136 (0x88), so #888 equals #888888.
    if (text.size() == 3) {
        c = {static_cast<std::uint8_t>(digits[0] * 17), static_cast<std::uint8_t>(digits[1] * 17),
             static_cast<std::uint8_t>(digits[2] * 17), 255};
    } else {
        // Joins two digits, high one first: "80" is 8 * 16 + 0 = 128. Without an alpha pair the
        // colour is opaque.
        auto byte = [&digits](int i) { return static_cast<std::uint8_t>(digits[i] * 16 + digits[i + 1]); };
        c = {byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : std::uint8_t{255}};
    }
    return Color(c);
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
