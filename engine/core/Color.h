#pragma once
// A linear RGBA colour with float channels, and its 8-bit form (conversion rounds: 0.5 becomes 128).
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Four 8-bit channels.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 8-bit channels (divided by 255).
    explicit Color(Color32 c);

    // To 8-bit channels: clamped to 0..1, times 255, rounded half away from zero.
    Color32 ToColor32() const;
    // Parses "#RGB", "#RRGGBB" or "#RRGGBBAA"; nothing for malformed text.
    static std::optional<Color> ParseHtml(std::string_view text);
    // Per-channel interpolation, t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    friend constexpr Color operator*(const Color& a, const Color& b) {
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }
    friend constexpr Color operator*(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
    friend constexpr Color operator+(const Color& a, const Color& b) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
