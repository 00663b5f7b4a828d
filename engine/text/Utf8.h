#pragma once
// Reads UTF-8 text one code point at a time. Malformed bytes (stray continuation bytes, truncated or overlong
// sequences, surrogates, values past U+10FFFF) each read as U+FFFD, so bad text shows as a placeholder, never a crash.
#include <cstddef>
#include <string_view>

namespace engine::text {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// The code point starting at text[pos]; advances pos past it (by at least one byte). pos must be < text.size().
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    for (int i = 1; i < length; ++i) {
        const std::size_t at = pos + static_cast<std::size_t>(i);
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) {
            // Resume at the byte that broke the sequence: it may start a valid character.
            pos = at;
            return REPLACEMENT_CHARACTER;
        }
        cp = (cp << 6) | (byte(at) & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return REPLACEMENT_CHARACTER;
    return cp;
}

}  // namespace engine::text
