#pragma once
// 16-bit PCM WAV files. The writer streams into "<path>.part" and, on Finish, fills in the header's sizes and moves
// the file into place, so a run that dies leaves no half-written WAV under the real name and a long run does not
// hold its whole mix in memory.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

namespace engine::audio {

class WavWriter {
public:
    // Largest data chunk the 32-bit RIFF sizes can describe; frames past it are not written (logged once).
    static constexpr std::uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - 36ull;

    // Throws AudioError when the file cannot be created, ArgumentOutOfRangeError for a bad rate or channel count.
    WavWriter(std::filesystem::path path, int sampleRate, int channels);
    // Finishes the file when Finish was not called (a failure is logged).
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends interleaved float samples, rounded to 16 bits and clamped to full scale.
    void Write(std::span<const float> interleaved);
    // Completes the header and moves the file to its name; false (logged) when the disk refused. Once only.
    bool Finish();

    const std::filesystem::path& path() const noexcept { return _path; }
    std::uint64_t framesWritten() const noexcept { return _frames; }
    bool finished() const noexcept { return _finished; }

private:
    void WriteHeader(std::uint32_t dataBytes);

    std::filesystem::path _path;
    std::filesystem::path _partPath;
    std::ofstream _out;
    int _sampleRate;
    int _channels;
    std::uint64_t _frames = 0;
    std::vector<char> _scratch;
    bool _finished = false;
    bool _ok = false;
    bool _full = false;
};

// A WAV file read back (tests and tools): 16-bit PCM only, samples as floats in [-1, 1).
struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<float> samples;  // interleaved
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Throws AudioError naming the file when it is missing, truncated or not 16-bit PCM.
WavData ReadWav(const std::filesystem::path& path);

}  // namespace engine::audio
