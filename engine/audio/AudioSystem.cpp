/*
 * Turns elapsed game time into a number of sound frames and renders exactly that many.
 * OnEndOfFrame passes the clock's time to Advance, which works out the frames due, and Render
 * mixes them block by block for the device and the WAV writer. Both outputs are optional, and
 * mixing goes on without them, so voices still run out and free themselves in a silent run.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"

namespace engine::audio {

AudioSystem::AudioSystem(Engine& engine, const Options& options)
    : _engine(engine), _mixer(options.maxVoices), _block(BLOCK_FRAMES * CHANNELS, 0.0f) {
    if (options.wavPath) _wav = std::make_unique<WavWriter>(*options.wavPath, SAMPLE_RATE, CHANNELS);
    if (options.device) _device = AudioDevice::Open();
}

AudioSystem::~AudioSystem() {
    Finish();
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem& AudioSystem::Install(Engine& engine, const Options& options) {
    if (auto* existing = engine.GetSystem<AudioSystem>()) return *existing;
    return engine.AddSystem<AudioSystem>(engine, options);
}

bool AudioSystem::Play(std::shared_ptr<const Sound> sound, const VoiceParams& params) {
    return _mixer.Play(std::move(sound), params);
}

void AudioSystem::OnEndOfFrame() {
    Advance(_engine.clock().unscaledDeltaTime);
}

void AudioSystem::Advance(double seconds) {
    // The negated test also rejects NaN, which would otherwise stay in _elapsed for good.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    // Frames due are counted from the whole elapsed time, so rounding never drifts over a long run.
    _elapsed += seconds;
    // At 144 game frames a second the totals 333.3, 666.7 and 1000 round to 333, 667 and 1000, so
    // 333, 334 and 333 frames are rendered.
    const auto due = static_cast<std::uint64_t>(std::llround(_elapsed * SAMPLE_RATE));
    if (due > _renderedFrames) Render(static_cast<std::size_t>(due - _renderedFrames));
}

void AudioSystem::Render(std::size_t frames) {
    while (frames > 0) {
        // 2500 frames go out as 1024, 1024 and 452, each pass overwriting the same buffer.
        const std::size_t n = std::min(frames, BLOCK_FRAMES);
        const std::span<float> block(_block.data(), n * CHANNELS);
        _mixer.Mix(block);
        if (_device) _device->Queue(block);
        if (_wav && !_wav->finished()) _wav->Write(block);
        _lastBlockSamples = block.size();
        _renderedFrames += n;
        frames -= n;
    }
}

bool AudioSystem::Finish() {
    return !_wav || _wav->Finish();
}

bool AudioSystem::recording() const noexcept {
    return _wav && !_wav->finished();
}

}  // namespace engine::audio
