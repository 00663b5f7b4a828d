/*
 * Writes WAV files with WavWriter, then checks them byte by byte and by reading them back with
 * ReadWav. Folder gives each test an empty directory, Bytes loads a file raw, and U32 and U16
 * decode its little-endian fields without going through the reader under test. The writer has to
 * be finished, by Finish or by its destructor, before the file can be read under its real name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioError.h"
#include "engine/audio/WavFile.h"

namespace engine::audio {
namespace {

// Old content is deleted first, so a file left by an earlier run cannot make an existence check
// pass or fail. The name must be unique per test for the same reason.
std::filesystem::path Folder(const char* name) {
    const char* base = std::getenv("CLACKWAY_DATA_DIR");
    auto dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "wav" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<unsigned char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    // The top byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted
    // by 24 as an int would reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavFileTest, WritesAStandardPcmHeaderAndLittleEndianSamples) {
    const auto path = Folder("header") / "mix.wav";
    {
        WavWriter writer(path, 48000, 2);
        const std::vector<float> samples{0.5f, -0.5f, 1.5f, -1.5f, 0.0f, 1.0f};
        writer.Write(samples);
        // Two writes of three stereo frames append to each other: 6 frames * 4 bytes = 24 data
        // bytes, which is the number the size fields below are checked against.
        writer.Write(samples);
        // Nothing under the real name until the file is complete.
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(writer.framesWritten(), 6u);
    }
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    const std::vector<unsigned char> b = Bytes(path);
    ASSERT_EQ(b.size(), 44u + 6u * 4u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header, so it is the 68-byte file minus 8, or
    // 60.
    EXPECT_EQ(U32(b, 4), 36u + 24u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);  // PCM
    EXPECT_EQ(U16(b, 22), 2u);  // channels
    EXPECT_EQ(U32(b, 24), 48000u);
    EXPECT_EQ(U32(b, 28), 48000u * 4u);  // bytes per second
    EXPECT_EQ(U16(b, 32), 4u);           // block align
    EXPECT_EQ(U16(b, 34), 16u);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), 24u);
    // 0.5 rounds to 16384 (0x4000), over-range samples stop at full scale.
    const std::vector<std::int16_t> expected{16384, -16384, 32767, -32767, 0, 32767};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44 + i * 2)), expected[i]) << i;

    const WavData read = ReadWav(path);
    EXPECT_EQ(read.sampleRate, 48000);
    EXPECT_EQ(read.channels, 2);
    EXPECT_EQ(read.frames(), 6u);
    EXPECT_NEAR(read.samples[0], 0.5f, 1e-4f);
}

TEST(WavFileTest, AnEmptyRunStillGivesAValidFile) {
    // With no samples written, the header alone must still be complete enough for ReadWav to
    // accept it.
    const auto path = Folder("empty") / "mix.wav";
    { WavWriter writer(path, 48000, 2); }  // finished by the destructor
    const WavData read = ReadWav(path);
    EXPECT_EQ(read.frames(), 0u);
}

TEST(WavFileTest, ReportsFilesItCannotWriteOrRead) {
    const auto dir = Folder("errors");
    // The parent folder does not exist, so the failure has to show up in the constructor and not
    // at the first write.
    EXPECT_THROW(WavWriter(dir / "missing" / "mix.wav", 48000, 2), AudioError);
    EXPECT_THROW(ReadWav(dir / "absent.wav"), AudioError);
    { std::ofstream(dir / "short.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt "; }
    EXPECT_THROW(ReadWav(dir / "short.wav"), AudioError);
    const auto good = dir / "good.wav";
    {
        WavWriter writer(good, 48000, 2);
        // 200 samples are 400 data bytes. The inner scope closes the writer so that the sizes are
        // final before the bytes are copied; cutting 10 leaves 390 bytes behind a header that
        // still promises 400.
        writer.Write(std::vector<float>(200, 0.1f));
    }
    std::vector<unsigned char> b = Bytes(good);
    b.resize(b.size() - 10);  // the data chunk says more than the file holds
    std::ofstream(dir / "cut.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    EXPECT_THROW(ReadWav(dir / "cut.wav"), AudioError);
}

}  // namespace
}  // namespace engine::audio
