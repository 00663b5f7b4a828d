/*
 * Runs interleaved stereo buffers through a SoftLimiter in place and checks the samples and the
 * gain it reports. Sine supplies the signal at a chosen amplitude. The gain is state that lasts
 * from one Process call to the next, so tests that need a fresh start build their own limiter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/SoftLimiter.h"

namespace engine::audio {
namespace {

std::vector<float> Sine(float amplitude, std::size_t frames) {
    std::vector<float> out(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const float s = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(f) /
                                             static_cast<float>(SAMPLE_RATE));
        out[f * 2] = s;
        out[f * 2 + 1] = -s;
    }
    return out;
}

TEST(SoftLimiterTest, LeavesAQuietMixAlone) {
    SoftLimiter limiter;
    std::vector<float> mix = Sine(0.5f, 4800);
    // The copy allows an exact comparison: below the limit the samples must come back bit for bit,
    // not merely close.
    const std::vector<float> before = mix;
    limiter.Process(mix);
    EXPECT_EQ(mix, before);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(SoftLimiterTest, KeepsEveryPeakInsideFullScaleAndRecovers) {
    for (const float amplitude : {1.0f, 4.0f, 1e6f, std::numeric_limits<float>::max()}) {
        SoftLimiter limiter;
        std::vector<float> mix = Sine(amplitude, 4800);
        limiter.Process(mix);
        float peak = 0.0f;
        for (const float s : mix) peak = std::max(peak, std::abs(s));
        EXPECT_LT(peak, SoftLimiter::CEILING) << amplitude;
        EXPECT_GT(peak, 0.5f) << amplitude;
        // Quiet again: the gain comes back within a few release times.
        std::vector<float> quiet = Sine(0.1f, 48000);
        // Reusing the same limiter matters, since the gain pulled down by the loud buffer has to
        // climb back during this one.
        limiter.Process(quiet);
        EXPECT_GT(limiter.gain(), 0.99f) << amplitude;
    }
}

TEST(SoftLimiterTest, SilencesSamplesThatAreNotNumbers) {
    SoftLimiter limiter;
    // The first frame holds the NaN and the infinity, the second is ordinary. The 0.25 must
    // survive, so bad input may not leak into the gain of later samples.
    std::vector<float> mix{std::nanf(""), std::numeric_limits<float>::infinity(), 0.25f, 0.25f};
    limiter.Process(mix);
    EXPECT_EQ(mix[0], 0.0f);
    EXPECT_EQ(mix[1], 0.0f);
    EXPECT_EQ(mix[2], 0.25f);
}

}  // namespace
}  // namespace engine::audio
