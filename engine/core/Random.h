#pragma once
// The engine's random numbers: one deterministic stream (xorshift128) seeded with InitState.
#include <cstdint>

namespace engine {

class Random {
public:
    // Restarts the stream from a seed; the same seed gives the same numbers.
    static void InitState(std::int32_t seed);
    // An int in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, maxInclusive], both ends reachable.
    static float Range(float min, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float value();

    // The whole generator state, to save and restore a stream.
    struct State {
        std::uint32_t s0, s1, s2, s3;
    };
    static State state();
    static void setState(const State& state);
};

}  // namespace engine
