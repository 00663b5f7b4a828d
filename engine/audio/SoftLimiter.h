#pragma once
// Keeps a stereo mix strictly inside (-1, 1) without the hard edges of clipping: a gain that drops at once when a
// peak would pass the threshold and recovers over the release time, then a soft knee for what is left.
#include <span>

namespace engine::audio {

class SoftLimiter {
public:
    // Output never reaches this magnitude, so 16-bit output never saturates.
    static constexpr float CEILING = 0.98f;

    // threshold in (0, CEILING); releaseSeconds > 0.
    explicit SoftLimiter(float threshold = 0.8f, float releaseSeconds = 0.08f);

    // Limits interleaved stereo in place; non-finite samples become 0.
    void Process(std::span<float> interleaved) noexcept;
    // The gain applied to the last frame (1 when nothing was loud).
    float gain() const noexcept { return _gain; }
    float threshold() const noexcept { return _threshold; }

private:
    float _threshold;
    float _releasePerFrame;
    float _gain = 1.0f;
};

}  // namespace engine::audio
