/*
 * Cleans a clip's samples once and builds its peak envelope, so RemainingPeak is a single lookup.
 * The clean-up must come first, or one infinite sample would dominate the envelope.
 */
#include "engine/audio/Sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"

namespace engine::audio {

Sound::Sound(std::string name, std::vector<float> samples) : _name(std::move(name)), _samples(std::move(samples)) {
    for (float& s : _samples)
        if (!std::isfinite(s)) s = 0.0f;
    // Rounds up, so 600 samples make 3 blocks, the last holding 88.
    const std::size_t blocks = (_samples.size() + ENVELOPE_BLOCK - 1) / ENVELOPE_BLOCK;
    _remainingPeak.assign(blocks, 0.0f);
    float running = 0.0f;
    // Runs from back to front, carrying the peak along: block peaks of 0.2, 0.9 and 0.1 are stored
    // as 0.9, 0.9 and 0.1.
    for (std::size_t b = blocks; b-- > 0;) {
        const std::size_t begin = b * ENVELOPE_BLOCK;
        const std::size_t end = std::min(begin + ENVELOPE_BLOCK, _samples.size());
        for (std::size_t i = begin; i < end; ++i) running = std::max(running, std::abs(_samples[i]));
        _remainingPeak[b] = running;
    }
}

double Sound::seconds() const noexcept {
    return static_cast<double>(_samples.size()) / SAMPLE_RATE;
}

float Sound::RemainingPeak(std::size_t position) const noexcept {
    const std::size_t block = position / ENVELOPE_BLOCK;
    return block < _remainingPeak.size() ? _remainingPeak[block] : 0.0f;
}

}  // namespace engine::audio
