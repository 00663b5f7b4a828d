#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

namespace {

// The engine's one stream; the named process-wide random of the engine.
Random::State& Stream() {
    static Random::State state{1, 1812433254u, 3713081631u, 1900727105u};
    return state;
}

std::uint32_t Next() {
    auto& s = Stream();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

}  // namespace

void Random::InitState(std::int32_t seed) {
    auto& s = Stream();
    s.s0 = static_cast<std::uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

float Random::value() {
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF);
}

float Random::Range(float min, float maxInclusive) {
    const float t = value();
    // Written so that t = 0 and t = 1 give the ends exactly; the clamp keeps rounding from stepping past them.
    const float v = t * maxInclusive + (1.0f - t) * min;
    return min <= maxInclusive ? std::clamp(v, min, maxInclusive) : std::clamp(v, maxInclusive, min);
}

Random::State Random::state() {
    return Stream();
}

void Random::setState(const State& state) {
    Stream() = state;
}

}  // namespace engine
