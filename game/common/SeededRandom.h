#pragma once
// Knuth's subtractive pseudo-random generator in one fixed form, so that a seed gives the same
// sequence on every device and build (the level cycle order depends on it).
#include <array>
#include <cstdint>

namespace clackway {

class SeededRandom {
public:
    // Seeded from the system's entropy source: a different sequence every run.
    SeededRandom();
    explicit SeededRandom(std::int32_t seed);

    // A draw in 0 .. maxValue - 1 (0 when maxValue is 0); a negative maxValue throws ArgumentOutOfRangeError.
    std::int32_t Next(std::int32_t maxValue);

    // The next raw draw, in 0 .. MBIG - 1.
    std::int32_t InternalSample();

    // The next draw scaled to [0, 1).
    double Sample();

    static constexpr std::int32_t MBIG = 2147483647;
    static constexpr std::int32_t MSEED = 161803398;

private:
    std::array<std::int32_t, 56> _seedArray{};
    int _inext = 0;
    int _inextp = 21;
};

}  // namespace clackway
