#pragma once
// The one format the audio runs in: 32-bit float stereo at 48 kHz, interleaved left/right.
namespace engine::audio {

inline constexpr int SAMPLE_RATE = 48000;
inline constexpr int CHANNELS = 2;

}  // namespace engine::audio
