#pragma once
// The sound card through SDL: the mix is queued from the game's thread frame by frame, so what plays is exactly
// what a WAV of the same run holds. The queue is kept short: when it grows past the latency bound (a slow
// consumer), a block is dropped rather than letting the sound lag further behind the game.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine::audio {

class AudioDevice {
public:
    // Most sound queued ahead of the speaker, and the silence queued when the queue runs dry (absorbs frame jitter).
    static constexpr float MAX_LATENCY_SECONDS = 0.12f;
    static constexpr float PRIME_SECONDS = 0.04f;

    // The default output device at SAMPLE_RATE in stereo float, playing; null when there is none (why is logged once).
    static std::unique_ptr<AudioDevice> Open();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Queues interleaved stereo.
    void Queue(std::span<const float> interleaved);
    // Blocks dropped because the queue was full.
    std::uint64_t droppedBlocks() const noexcept { return _dropped; }
    const std::string& driverName() const noexcept { return _driver; }

private:
    explicit AudioDevice(std::uint32_t id, std::string driver);

    std::uint32_t _id;
    std::string _driver;
    std::uint64_t _dropped = 0;
};

}  // namespace engine::audio
