/*
 * Streams float audio to disk as 16-bit PCM WAV and reads such files back whole. The constructor
 * opens the part file and writes a header with a data size of zero, Write converts and appends
 * samples while counting frames, and Finish rewrites the header from that count before renaming
 * the file. Once finished or full, the writer ignores further samples. ReadWav shares only the
 * byte helpers and walks the chunks of a file held in memory.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/audio/AudioError.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

constexpr std::size_t HEADER_BYTES = 44;
constexpr int BITS = 16;

void Put16(std::array<char, HEADER_BYTES>& h, std::size_t at, std::uint16_t v) {
    h[at] = static_cast<char>(v & 0xff);
    h[at + 1] = static_cast<char>(v >> 8);
}

// Shifting puts the low byte first whatever the machine's byte order: 44100 (0xAC44) is stored as
// 44 AC 00 00.
void Put32(std::array<char, HEADER_BYTES>& h, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift, since a top byte of 128 or more shifted by 24
// would not fit a signed int.
std::uint32_t Get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int16_t ToPcm(float x) {
    // NaN would pass through clamp to lround, which has no defined result for it. Infinities
    // become silence here too, not full scale.
    if (!std::isfinite(x)) return 0;
    // Full scale maps to 32767 and -32767, so -32768 is never produced; 0.5 gives 16383.5, which
    // rounds to 16384.
    const float scaled = std::clamp(x, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

WavWriter::WavWriter(std::filesystem::path path, int sampleRate, int channels)
    : _path(std::move(path)), _sampleRate(sampleRate), _channels(channels) {
    if (sampleRate < 1 || sampleRate > 384000) throw ArgumentOutOfRangeError("sampleRate", "expected 1..384000");
    if (channels < 1 || channels > 8) throw ArgumentOutOfRangeError("channels", "expected 1..8");
    _partPath = _path;
    _partPath += ".part";
    _out.open(_partPath, std::ios::binary | std::ios::trunc);
    if (!_out) throw AudioError("cannot create the sound file " + _partPath.string());
    // Reserves the header's 44 bytes, so samples can follow at once and Finish can overwrite it in
    // place.
    WriteHeader(0);
    _scratch.reserve(16384);
}

WavWriter::~WavWriter() {
    if (!_finished) Finish();
}

void WavWriter::WriteHeader(std::uint32_t dataBytes) {
    std::array<char, HEADER_BYTES> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    Put32(h, 4, 36u + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h, 16, 16);
    Put16(h, 20, 1);  // PCM
    Put16(h, 22, static_cast<std::uint16_t>(_channels));
    Put32(h, 24, static_cast<std::uint32_t>(_sampleRate));
    // Bytes per frame: stereo gives 2 * 16 / 8 = 4, so 48000 Hz has a byte rate of 192000.
    const auto blockAlign = static_cast<std::uint16_t>(_channels * BITS / 8);
    Put32(h, 28, static_cast<std::uint32_t>(_sampleRate) * blockAlign);
    Put16(h, 32, blockAlign);
    Put16(h, 34, BITS);
    std::memcpy(h.data() + 36, "data", 4);
    Put32(h, 40, dataBytes);
    _out.write(h.data(), static_cast<std::streamsize>(h.size()));
}

void WavWriter::Write(std::span<const float> interleaved) {
    if (_finished || _full) return;
    const auto channels = static_cast<std::size_t>(_channels);
    // Integer division drops a trailing partial frame: 7 stereo samples write 3 frames.
    std::size_t frames = interleaved.size() / channels;
    const std::uint64_t frameBytes = channels * 2;
    // The subtraction cannot wrap, because the cap below keeps the frames written within
    // MAX_DATA_BYTES.
    const std::uint64_t room = (MAX_DATA_BYTES - _frames * frameBytes) / frameBytes;
    if (frames > room) {
        frames = static_cast<std::size_t>(room);
        _full = true;
        Log::Warning("The sound file {} is full; the rest of the run is not recorded", _path.string());
    }
    // Bytes in a reused buffer, little-endian as WAV wants whatever the machine is.
    const std::size_t chunk = _scratch.capacity() / (channels * 2);
    // With a capacity of 16384 bytes, a stereo chunk is 4096 frames, so the appends below never
    // outgrow the buffer.
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t n = std::min(chunk, frames - done);
        _scratch.clear();
        for (std::size_t i = 0; i < n * channels; ++i) {
            const auto u = static_cast<std::uint16_t>(ToPcm(interleaved[done * channels + i]));
            _scratch.push_back(static_cast<char>(u & 0xff));
            _scratch.push_back(static_cast<char>(u >> 8));
        }
        _out.write(_scratch.data(), static_cast<std::streamsize>(_scratch.size()));
        done += n;
    }
    _frames += frames;
}

bool WavWriter::Finish() {
    if (_finished) return _ok;
    // Set before the work, so a failed attempt is not repeated by the destructor; later calls
    // return the stored _ok.
    _finished = true;
    const std::uint64_t dataBytes = _frames * static_cast<std::uint64_t>(_channels) * 2;
    _out.seekp(0);
    WriteHeader(static_cast<std::uint32_t>(dataBytes));
    _out.flush();
    // Stream errors stick, so this also catches a failure in an earlier Write. The part file is
    // then left under its own name.
    const bool written = _out.good();
    // Closed before the rename, which some platforms refuse for an open file.
    _out.close();
    if (!written) {
        Log::Error("Could not write the sound file {}", _partPath.string());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(_partPath, _path, error);
    if (error) {
        Log::Error("Could not move the sound file to {}: {}", _path.string(), error.message());
        return false;
    }
    _ok = true;
    return true;
}

WavData ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioError("cannot open the sound file " + path.string());
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto bad = [&](const std::string& why) { return AudioError(path.string() + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw bad("not a RIFF WAVE file");
    WavData data;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        // Compares with the bytes left instead of computing body + size, which could wrap where
        // size_t has 32 bits.
        if (size > bytes.size() - body) throw bad("truncated chunk");
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (size < 16) throw bad("short format chunk");
            if (Get16(bytes.data() + body) != 1) throw bad("not PCM");
            data.channels = Get16(bytes.data() + body + 2);
            data.sampleRate = static_cast<int>(Get32(bytes.data() + body + 4));
            data.bitsPerSample = Get16(bytes.data() + body + 14);
            if (data.bitsPerSample != BITS || data.channels < 1) throw bad("expected 16-bit samples");
            haveFormat = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (!haveFormat) throw bad("data before format");
            data.samples.resize(size / 2);
            // Dividing by 32768 keeps -32768 at exactly -1, while a sample written as 1.0 reads
            // back as 32767 / 32768.
            for (std::size_t i = 0; i < data.samples.size(); ++i)
                data.samples[i] =
                    static_cast<float>(static_cast<std::int16_t>(Get16(bytes.data() + body + i * 2))) / 32768.0f;
            return data;
        }
        // Skips other chunks, plus the pad byte after an odd size: a 5-byte body at 44 puts the
        // next chunk at 50.
        at = body + size + (size & 1u);
    }
    throw bad("no data chunk");
}

}  // namespace engine::audio
