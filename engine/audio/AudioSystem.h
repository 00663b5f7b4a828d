#pragma once
// The sound of one Engine: a Mixer whose output follows the game's frames. At the end of every frame it renders
// that frame's unscaled time worth of the mix and hands it to the outputs: the sound card (when asked for and
// present) and a WAV file (when asked for). Because the mix is clocked by frames, not by the card, a headless run
// writes the same WAV every time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace engine::audio {

class AudioDevice;
class WavWriter;

class AudioSystem final : public EngineSystem {
public:
    // Frames rendered per block; a long frame is rendered in several, so nothing grows per frame.
    static constexpr std::size_t BLOCK_FRAMES = 1024;

    struct Options {
        // Play through the sound card; without one the game runs silent (logged once).
        bool device = false;
        // Record the mix as 16-bit PCM to this file, completed when the system ends (or on Finish).
        std::optional<std::filesystem::path> wavPath;
        int maxVoices = Mixer::DEFAULT_MAX_VOICES;
    };

    // Throws AudioError when the WAV file cannot be created.
    AudioSystem(Engine& engine, const Options& options);
    ~AudioSystem() override;

    // The system of the running Engine (null when none was installed).
    static AudioSystem* Current();
    // Adds a system to the engine, or returns the one it already has (its options stay).
    static AudioSystem& Install(Engine& engine, const Options& options);

    Mixer& mixer() noexcept { return _mixer; }
    const Mixer& mixer() const noexcept { return _mixer; }
    // Starts a sound now; see Mixer::Play.
    bool Play(std::shared_ptr<const Sound> sound, const VoiceParams& params = {});

    void OnEndOfFrame() override;
    // Renders `seconds` more of the mix to the outputs (the frame loop calls this with each frame's unscaled time).
    void Advance(double seconds);
    // Completes the WAV file now; later frames are not recorded. True when there is none or it was written.
    bool Finish();

    bool deviceOpen() const noexcept { return _device != nullptr; }
    bool recording() const noexcept;
    // Frames of sound rendered since the start.
    std::uint64_t renderedFrames() const noexcept { return _renderedFrames; }
    // The last block rendered (interleaved), for meters and tests.
    std::span<const float> lastBlock() const noexcept { return {_block.data(), _lastBlockSamples}; }

private:
    void Render(std::size_t frames);

    Engine& _engine;
    Mixer _mixer;
    std::unique_ptr<AudioDevice> _device;
    std::unique_ptr<WavWriter> _wav;
    double _elapsed = 0.0;
    std::uint64_t _renderedFrames = 0;
    std::vector<float> _block;
    std::size_t _lastBlockSamples = 0;
};

}  // namespace engine::audio
