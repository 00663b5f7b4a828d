#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Errors.h"

namespace engine::audio {

namespace {

float Knee(float x, float threshold) {
    const float magnitude = std::abs(x);
    if (magnitude <= threshold) return x;
    const float room = SoftLimiter::CEILING - threshold;
    // tanh reaches 1 in float for large inputs; the ceiling just below 1 keeps even that case inside.
    const float shaped = threshold + room * std::tanh((magnitude - threshold) / room);
    return std::copysign(std::min(shaped, SoftLimiter::CEILING), x);
}

}  // namespace

SoftLimiter::SoftLimiter(float threshold, float releaseSeconds) : _threshold(threshold) {
    if (!(threshold > 0.0f && threshold < CEILING))
        throw ArgumentOutOfRangeError("threshold", "expected 0 < threshold < 0.98");
    if (!(releaseSeconds > 0.0f) || !std::isfinite(releaseSeconds))
        throw ArgumentOutOfRangeError("releaseSeconds", "expected a positive number");
    _releasePerFrame = 1.0f - std::exp(-1.0f / (releaseSeconds * SAMPLE_RATE));
}

void SoftLimiter::Process(std::span<float> interleaved) noexcept {
    const std::size_t frames = interleaved.size() / CHANNELS;
    for (std::size_t f = 0; f < frames; ++f) {
        float& left = interleaved[f * 2];
        float& right = interleaved[f * 2 + 1];
        if (!std::isfinite(left)) left = 0.0f;
        if (!std::isfinite(right)) right = 0.0f;
        const float peak = std::max(std::abs(left), std::abs(right));
        const float wanted = peak > _threshold ? _threshold / peak : 1.0f;
        // Instant attack, so no peak gets through; a slow release, so the level does not pump.
        _gain = wanted < _gain ? wanted : _gain + (wanted - _gain) * _releasePerFrame;
        left = Knee(left * _gain, _threshold);
        right = Knee(right * _gain, _threshold);
    }
}

}  // namespace engine::audio
