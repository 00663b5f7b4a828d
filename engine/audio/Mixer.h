#pragma once
// Plays sounds on a fixed set of voices and mixes them into interleaved stereo through a soft limiter. When every
// voice is busy a new sound takes the quietest one (the oldest among equals), or is dropped when it would be
// quieter than all of them, so a burst of sounds stays a texture instead of a roar.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/SoftLimiter.h"
#include "engine/audio/Sound.h"

namespace engine::audio {

// How one voice plays its sound.
struct VoiceParams {
    float gain = 1.0f;   // linear, 0 or more
    float pan = 0.0f;    // -1 left … 1 right (equal power)
    float pitch = 1.0f;  // playback rate, 1/8 … 8
};

class Mixer {
public:
    static constexpr int DEFAULT_MAX_VOICES = 16;

    // maxVoices from 1 to 256, else ArgumentOutOfRangeError("maxVoices").
    explicit Mixer(int maxVoices = DEFAULT_MAX_VOICES);

    // Starts the sound; false when it was dropped (silent, null, or quieter than every voice of a full mixer).
    // Out-of-range parameters are clamped.
    bool Play(std::shared_ptr<const Sound> sound, const VoiceParams& params = {});
    // Overwrites `interleaved` (left, right, …) with the next frames of the mix, limited.
    void Mix(std::span<float> interleaved) noexcept;
    void StopAll() noexcept;

    int maxVoices() const noexcept { return static_cast<int>(_voices.size()); }
    int activeVoices() const noexcept;
    // The most voices that played at once since the start.
    int peakVoices() const noexcept { return _peakVoices; }
    // Voices taken over by a louder sound, and sounds dropped for being quieter than a full mixer.
    std::uint64_t stolenCount() const noexcept { return _stolen; }
    std::uint64_t droppedCount() const noexcept { return _dropped; }

    // Linear gain on the whole mix, before the limiter.
    float masterGain() const noexcept { return _masterGain; }
    void setMasterGain(float gain);
    const SoftLimiter& limiter() const noexcept { return _limiter; }

private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        double position = 0.0;
        double rate = 1.0;
        float gain = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        std::uint64_t started = 0;
    };

    static float Loudness(const Voice& voice) noexcept;

    std::vector<Voice> _voices;
    SoftLimiter _limiter;
    float _masterGain = 1.0f;
    std::uint64_t _nextStart = 0;
    std::uint64_t _stolen = 0;
    std::uint64_t _dropped = 0;
    int _peakVoices = 0;
};

}  // namespace engine::audio
