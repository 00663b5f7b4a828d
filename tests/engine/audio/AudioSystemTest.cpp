/*
 * Checks that the audio system renders in step with engine time, writes repeatable WAV files and
 * copes with a missing sound device. Tests install it on a local engine, then drive it through
 * engine steps or directly through Advance, and compare the count of rendered frames with the
 * elapsed time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// Deletes and recreates the test's folder so no output of an earlier run remains; without the
// environment variable it lies under the system's temporary directory.
std::filesystem::path Folder(const char* name) {
    const char* base = std::getenv("CLACKWAY_DATA_DIR");
    auto dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "audio" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A second of frames at 60 Hz with a clack every tenth frame and the time scale at 0 halfway: the mix follows
// real (unscaled) time, so a paused game still sounds.
void RecordRun(const std::filesystem::path& wav) {
    Engine engine;
    AudioSystem::Options options;
    options.wavPath = wav;
    AudioSystem& audio = AudioSystem::Install(engine, options);
    const auto clack = synth::Clack({});
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 30) engine.setTimeScale(0.0f);
        // Six clacks sound, at frames 0 to 50, with the last value rising from 1.0 to 1.5.
        if (frame % 10 == 0) audio.Play(clack, {0.5f, 0.0f, 1.0f + 0.01f * static_cast<float>(frame)});
        engine.Step(1.0f / 60.0f);
    }
    // Sixty steps of 1/60 s make one second, so exactly one second of samples is due.
    EXPECT_EQ(audio.renderedFrames(), static_cast<std::uint64_t>(SAMPLE_RATE));
}

TEST(AudioSystemTest, RecordsTheFramesUnscaledTimeAndTheSameRunGivesTheSameFile) {
    const auto dir = Folder("repeat");
    RecordRun(dir / "a.wav");
    RecordRun(dir / "b.wav");
    const WavData a = ReadWav(dir / "a.wav");
    EXPECT_EQ(a.frames(), static_cast<std::size_t>(SAMPLE_RATE));
    float peak = 0.0f;
    for (const float s : a.samples) peak = std::max(peak, std::abs(s));
    // Rules out silence, since two silent files would also compare equal below.
    EXPECT_GT(peak, 0.2f);
    EXPECT_EQ(Bytes(dir / "a.wav"), Bytes(dir / "b.wav"));
}

TEST(AudioSystemTest, OddFrameLengthsDoNotDrift) {
    Engine engine;
    AudioSystem& audio = AudioSystem::Install(engine, {});
    for (int i = 0; i < 7000; ++i) audio.Advance(1.0 / 144.0);
    // Rounding each 1/144 s step separately could accumulate error over 7000 steps, so the total
    // must match one rounding of about 48.6 s.
    EXPECT_EQ(audio.renderedFrames(), static_cast<std::uint64_t>(std::llround(7000.0 / 144.0 * SAMPLE_RATE)));
    audio.Advance(2.5);  // a stalled frame is rendered in blocks
    EXPECT_EQ(audio.lastBlock().size() % CHANNELS, 0u);
}

TEST(AudioSystemTest, WithoutASoundCardTheGameRunsSilentAndSaysSoOnce) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Created before the engine so that messages logged during Install are captured too.
    LogCapture log;
    {
        Engine engine;
        AudioSystem::Options options;
        options.device = true;
        AudioSystem& audio = AudioSystem::Install(engine, options);
        EXPECT_FALSE(audio.deviceOpen());
        audio.Play(synth::Tick({}));
        engine.StepFrames(10, 1.0f / 60.0f);
        EXPECT_GT(audio.renderedFrames(), 0u);
    }
    // A variable that was absent must be unset again, as an empty value is not the same as none.
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    int warnings = 0;
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
        if (line.level == LogLevel::Warning) ++warnings;
    }
    // Ten frames and a played sound must not repeat the warning.
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace engine::audio
