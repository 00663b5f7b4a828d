/*
 * Opens the default sound device through SDL and feeds it by pushing blocks instead of serving a
 * callback. Open pairs one start of the audio subsystem with one device, and the destructor
 * releases them in reverse order. Queue asks SDL how many bytes still wait and decides from that
 * whether to drop, prime or simply append.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

constexpr std::uint32_t BYTES_PER_FRAME = CHANNELS * sizeof(float);

std::uint32_t Bytes(float seconds) {
    // Truncates to whole frames before scaling, so a left/right pair is never split: 0.04 s gives
    // 1920 frames, or 15360 bytes.
    return static_cast<std::uint32_t>(seconds * SAMPLE_RATE) * BYTES_PER_FRAME;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound: the audio system did not start ({}); the game runs silent", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = CHANNELS;
    want.samples = 512;
    want.callback = nullptr;  // queued from the game's thread
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants behind the queue.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Warning("No sound: no audio device could be opened ({}); the game runs silent", SDL_GetError());
        // Balances the subsystem start above, as no AudioDevice exists yet whose destructor would
        // do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL opens a device paused; without this the queue would fill and never play.
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<AudioDevice>(new AudioDevice(id, driver ? driver : ""));
}

AudioDevice::AudioDevice(std::uint32_t id, std::string driver) : _id(id), _driver(std::move(driver)) {}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Queue(std::span<const float> interleaved) {
    const std::uint32_t queued = SDL_GetQueuedAudioSize(_id);
    const auto bytes = static_cast<std::uint32_t>(interleaved.size_bytes());
    // The bound is 46080 bytes, so five waiting blocks of 1024 frames (8192 bytes each) fit and a
    // sixth is dropped whole.
    if (queued + bytes > Bytes(MAX_LATENCY_SECONDS)) {
        ++_dropped;
        return;
    }
    if (queued == 0) {
        // Static so priming after an underrun does not allocate.
        static const std::vector<float> silence(static_cast<std::size_t>(Bytes(PRIME_SECONDS) / sizeof(float)), 0.0f);
        SDL_QueueAudio(_id, silence.data(), static_cast<std::uint32_t>(silence.size() * sizeof(float)));
    }
    SDL_QueueAudio(_id, interleaved.data(), bytes);
}

}  // namespace engine::audio
