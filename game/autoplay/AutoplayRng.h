#pragma once
// The autoplay driver's own random choices: a small, fully specified generator, so that runs repeat on every
// platform and the game's own random numbers are left alone.
#include <cstdint>

namespace clackway {

class AutoplayRng {
public:
    // The seed is mixed first: a plain multiple of the step would make seed n the stream of seed 1 moved on by
    // n - 1 draws, so neighbouring seeds would play nearly the same run.
    explicit AutoplayRng(std::uint64_t seed) : _state(Mix(seed + 0x632BE59BD9B4E019ull)) {}
    std::uint64_t Next() { return Mix(_state += 0x9E3779B97F4A7C15ull); }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double p) { return Unit() < p; }
    // Uniform in [0, n); 0 when n is not positive.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t _state;
};

}  // namespace clackway
