/*
 * Plays constant-valued sounds through a Mixer and checks the rendered samples, the voice counts
 * and the return value of Play. Because the input is flat, an output sample is just the sum of
 * volume times pan share over the voices still playing, so the expected numbers can be worked out
 * by hand. The order is to build a Mixer with a voice cap, call Play, then pull frames with
 * Render, which moves the voices forward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/core/Errors.h"

namespace engine::audio {
namespace {

std::shared_ptr<const Sound> Constant(float value, std::size_t length) {
    return std::make_shared<const Sound>("constant", std::vector<float>(length, value));
}

// The buffer's size tells Mix how many frames to produce. Samples are interleaved, so frame f has
// its left sample at 2f and its right at 2f + 1.
std::vector<float> Render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * CHANNELS);
    mixer.Mix(out);
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(MixerTest, PansWithEqualPowerAndEndsVoicesAtTheirLength) {
    Mixer mixer(4);
    ASSERT_TRUE(mixer.Play(Constant(0.5f, 100), {1.0f, 0.0f, 1.0f}));
    ASSERT_TRUE(mixer.Play(Constant(0.25f, 100), {1.0f, -1.0f, 1.0f}));
    // 150 frames outlast both 100-frame sounds: frame 99 is the last with signal and frame 100 the
    // first silent one. The left sample is 0.5 * 0.7071 + 0.25, about 0.604.
    const std::vector<float> out = Render(mixer, 150);
    EXPECT_NEAR(out[0], 0.5f * std::sqrt(0.5f) + 0.25f, 1e-6f);  // left: centre share plus the hard-left voice
    EXPECT_NEAR(out[1], 0.5f * std::sqrt(0.5f), 1e-6f);          // right: nothing of the hard-left voice
    EXPECT_FLOAT_EQ(out[2 * 99], out[0]);
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(MixerTest, PitchChangesHowLongAVoicePlays) {
    for (const float pitch : {0.5f, 1.0f, 2.0f}) {
        Mixer mixer(1);
        mixer.Play(Constant(0.1f, 1000), {1.0f, 0.0f, pitch});
        // 4000 frames leave room for the slowest case: pitch 0.5 stretches 1000 samples to about
        // 2000 frames, while pitch 2 shortens them to about 500.
        const std::vector<float> out = Render(mixer, 4000);
        std::size_t heard = 0;
        for (std::size_t f = 0; f < 4000; ++f)
            if (out[f * 2] != 0.0f) ++heard;
        EXPECT_NEAR(static_cast<double>(heard), 1000.0 / pitch, 2.0) << "pitch " << pitch;
    }
}

TEST(MixerTest, AFullMixerGivesTheQuietestVoiceAwayOrDropsAQuieterSound) {
    Mixer mixer(3);
    const auto clip = Constant(1.0f, 48000);
    ASSERT_TRUE(mixer.Play(clip, {0.3f, 0.0f, 1.0f}));
    ASSERT_TRUE(mixer.Play(clip, {0.1f, 0.0f, 1.0f}));
    ASSERT_TRUE(mixer.Play(clip, {0.2f, 0.0f, 1.0f}));
    EXPECT_FALSE(mixer.Play(clip, {0.05f, 0.0f, 1.0f}));  // quieter than every voice: dropped
    EXPECT_TRUE(mixer.Play(clip, {0.4f, 0.0f, 1.0f}));    // takes the 0.1 voice
    EXPECT_EQ(mixer.activeVoices(), 3);
    EXPECT_EQ(mixer.stolenCount(), 1u);
    EXPECT_EQ(mixer.droppedCount(), 1u);
    const std::vector<float> out = Render(mixer, 1);
    // Only 0.3, 0.2 and 0.4 are left, so a centred frame gives 0.9 * 0.7071, about 0.636. A
    // wrongly chosen victim would change this sum even though the counters still matched.
    EXPECT_NEAR(out[0], (0.3f + 0.2f + 0.4f) * std::sqrt(0.5f), 1e-5f);
}

TEST(MixerTest, AmongEquallyLoudVoicesTheOldestGivesWay) {
    Mixer mixer(2);
    const auto first = Constant(0.5f, 48000);
    const auto second = Constant(0.5f, 48000);
    mixer.Play(first);
    mixer.Play(second);
    mixer.Play(Constant(0.5f, 10));
    // The first clip's voice was taken; only the second (and the short newcomer) still hold it.
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(second.use_count(), 2);
}

TEST(MixerTest, ABurstStaysWithinTheVoiceCapAndNeverClips) {
    Mixer mixer(8);
    const auto clip = Constant(1.0f, 4800);
    std::vector<float> out;
    float peak = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        // Volumes rise from 0.5 to 0.89, so later plays keep displacing quieter voices. Clips last
        // six renders of 800 frames and so pile up across rounds; eight such voices would add up
        // to far more than 1.0 if nothing held the mix down.
        for (int i = 0; i < 40; ++i) mixer.Play(clip, {0.5f + 0.01f * static_cast<float>(i), 0.0f, 1.0f});
        EXPECT_LE(mixer.activeVoices(), 8);
        out = Render(mixer, 800);
        peak = std::max(peak, Peak(out));
    }
    EXPECT_EQ(mixer.peakVoices(), 8);
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
}

TEST(MixerTest, IgnoresWhatCannotBeHeardAndRejectsABadVoiceCount) {
    Mixer mixer(2);
    EXPECT_FALSE(mixer.Play(nullptr));
    // Zero volume, a NaN volume and a sound with only zero samples are turned down through the
    // return value, whereas a bad voice count or master gain throws.
    EXPECT_FALSE(mixer.Play(Constant(0.5f, 10), {0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(mixer.Play(Constant(0.5f, 10), {std::nanf(""), 0.0f, 1.0f}));
    EXPECT_FALSE(mixer.Play(Constant(0.0f, 10)));
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_THROW(Mixer(0), ArgumentOutOfRangeError);
    EXPECT_THROW(mixer.setMasterGain(-1.0f), ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace engine::audio
