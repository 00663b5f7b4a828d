#pragma once
// An immutable mono clip at SAMPLE_RATE that voices play, with a coarse peak envelope so the mixer can tell how
// loud a voice still is without scanning the clip.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

class Sound {
public:
    // Samples per block of the peak envelope.
    static constexpr std::size_t ENVELOPE_BLOCK = 256;

    // Non-finite samples become 0.
    Sound(std::string name, std::vector<float> samples);

    const std::string& name() const noexcept { return _name; }
    std::span<const float> samples() const noexcept { return _samples; }
    std::size_t length() const noexcept { return _samples.size(); }
    double seconds() const noexcept;
    // The largest magnitude from the block holding `position` to the end (0 past the end).
    float RemainingPeak(std::size_t position) const noexcept;
    float peak() const noexcept { return RemainingPeak(0); }

private:
    std::string _name;
    std::vector<float> _samples;
    // Per block: the peak of that block and everything after it.
    std::vector<float> _remainingPeak;
};

}  // namespace engine::audio
