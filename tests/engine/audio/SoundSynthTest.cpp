/*
 * Builds sounds from recipes with the synth functions and checks properties of the finished
 * samples: peak level, quiet edges, finite values, length and repeatability. The checks use
 * measured bounds and not stored waveforms, so a recipe's tone can be tuned as long as these
 * traits hold. PeakOf measures a window of samples, and Seeded makes clacks that differ only in
 * their seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Errors.h"

namespace engine::audio {
namespace {

// The end is clamped to the sample count, so a window may reach past a short sound; a window that
// starts beyond the end gives 0.
float PeakOf(std::span<const float> s, std::size_t begin, std::size_t end) {
    float peak = 0.0f;
    for (std::size_t i = begin; i < std::min(end, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(SoundSynthTest, EverySoundPeaksAtOneAndStartsAndEndsWithoutAClick) {
    const float offsets[] = {0.0f, 0.1f};
    const auto click = synth::Click(synth::ClickRecipe{5.0f});
    const std::vector<std::shared_ptr<const Sound>> sounds{synth::Clack({}),
                                                           synth::Chime({}),
                                                           synth::Jingle({}),
                                                           synth::Tick({}),
                                                           synth::Click(synth::ClickRecipe{1.0f}),
                                                           click,
                                                           synth::Click(synth::ClickRecipe{10.0f}),
                                                           synth::Sequence(*click, offsets, "pattern")};
    for (const auto& sound : sounds) {
        const auto s = sound->samples();
        // ASSERT stops here on a sound that is too short, so front() and back() below are not
        // called on an empty span.
        ASSERT_GT(s.size(), 48u) << sound->name();
        EXPECT_NEAR(sound->peak(), 1.0f, 1e-6f) << sound->name();
        // A first or last sample far from zero would be a jump from silence, which is heard as a
        // click.
        EXPECT_LT(std::abs(s.front()), 0.05f) << sound->name();
        EXPECT_LT(std::abs(s.back()), 0.01f) << sound->name();
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); })) << sound->name();
    }
}

std::shared_ptr<const Sound> Seeded(std::uint32_t seed) {
    synth::ClackRecipe recipe;
    recipe.seed = seed;
    return synth::Clack(recipe);
}

TEST(SoundSynthTest, AClackIsShortAndSharpAndItsSeedVariesIt) {
    const auto a = Seeded(1);
    const auto b = Seeded(2);
    const auto again = Seeded(1);
    EXPECT_LT(a->seconds(), 0.2);
    // Loud at once, nearly gone after 60 ms.
    const std::size_t ms = SAMPLE_RATE / 1000;
    EXPECT_GT(PeakOf(a->samples(), 0, 5 * ms), 0.7f);
    EXPECT_LT(PeakOf(a->samples(), 60 * ms, a->length()), 0.05f);
    // The same seed must reproduce the samples exactly, while another seed must change at least
    // one of them.
    EXPECT_TRUE(std::equal(a->samples().begin(), a->samples().end(), again->samples().begin()));
    EXPECT_FALSE(std::equal(a->samples().begin(), a->samples().end(), b->samples().begin()));
}

TEST(SoundSynthTest, AHeavierClickLastsLonger) {
    const auto light = synth::Click(synth::ClickRecipe{1.0f});
    const auto heavy = synth::Click(synth::ClickRecipe{10.0f});
    // Ten times the weight has to give more than twice the length, not just a few samples more.
    EXPECT_LT(light->length() * 2, heavy->length());
}

TEST(SoundSynthTest, RejectsRecipesThatMakeNoSound) {
    // Each recipe starts from its defaults and has one field spoiled, so the exception can only
    // come from that field. A sequence without offsets throws the more general ArgumentError.
    synth::ClackRecipe silent;
    silent.frequency = 0.0f;
    EXPECT_THROW(synth::Clack(silent), ArgumentOutOfRangeError);
    synth::ClackRecipe backwards;
    backwards.lengthSeconds = -1.0f;
    EXPECT_THROW(synth::Clack(backwards), ArgumentOutOfRangeError);
    synth::JingleRecipe still;
    still.strikes = 0;
    EXPECT_THROW(synth::Jingle(still), ArgumentOutOfRangeError);
    EXPECT_THROW(synth::Click(synth::ClickRecipe{0.0f}), ArgumentOutOfRangeError);
    EXPECT_THROW(synth::Sequence(*synth::Tick({}), {}, "none"), ArgumentError);
}

}  // namespace
}  // namespace engine::audio
