/*
 * Computes short sound effects from recipes of numbers, with no sample files. Each recipe function
 * checks its values, sums decaying sine waves (with noise in some) into a buffer, and passes it to
 * Finish, which sets the level and fades the end. Sequence differs: it lays copies of an existing
 * Sound at given offsets and skips Finish. Randomness comes only from Noise seeded by the recipe,
 * so equal recipes give equal samples.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Errors.h"

namespace engine::audio::synth {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float DT = 1.0f / static_cast<float>(SAMPLE_RATE);
// A quarter-millisecond rise keeps a sound's first sample from clicking on its own.
constexpr float RISE_SECONDS = 0.00025f;

// Small, fast and the same on every platform, unlike the standard distributions.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so seed 0 is swapped for a fixed
    // non-zero value.
    explicit Noise(std::uint32_t seed) : _state(seed == 0 ? 0x9e3779b9u : seed) {}
    // Uniform in [-1, 1].
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483647.5f - 1.0f;
    }

private:
    std::uint32_t _state;
};

std::size_t Samples(float seconds, const char* name) {
    // The negation catches NaN, and the upper limit keeps a bad recipe from allocating a huge
    // buffer.
    if (!(seconds > 0.0f) || seconds > 10.0f) throw ArgumentOutOfRangeError(name, "expected 0 < seconds <= 10");
    // Rounds up, so even the shortest accepted length yields one sample. 0.25 s gives 12000.
    return static_cast<std::size_t>(std::ceil(seconds * SAMPLE_RATE));
}

void RequirePositive(float value, const char* name) {
    // These values are used as divisors or frequencies, where zero, NaN or infinity would spoil
    // the whole clip.
    if (!(value > 0.0f) || !std::isfinite(value)) throw ArgumentOutOfRangeError(name, "expected a positive number");
}

float Rise(float t) {
    // The ramp spans 12 samples and is 0 at t = 0, so a sound starts from silence.
    return t < RISE_SECONDS ? t / RISE_SECONDS : 1.0f;
}

// Brings the peak to 1 and fades the last millisecond out, so a clip cut short ends at zero.
std::shared_ptr<const Sound> Finish(std::vector<float> samples, std::string name) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    // A buffer of pure silence has no peak to divide by and stays as it is.
    if (peak > 0.0f)
        for (float& s : samples) s /= peak;
    // 48 samples at this rate, or the whole clip when it is shorter. Counting back from the end,
    // the factors are 0, 1/48, 2/48 and so on. The fade follows the scaling, so a peak inside that
    // last millisecond ends up below 1.
    const std::size_t fade = std::min<std::size_t>(samples.size(), SAMPLE_RATE / 1000);
    for (std::size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return std::make_shared<const Sound>(std::move(name), std::move(samples));
}

}  // namespace

std::shared_ptr<const Sound> Clack(const ClackRecipe& r, std::string name) {
    RequirePositive(r.frequency, "frequency");
    RequirePositive(r.decaySeconds, "decaySeconds");
    RequirePositive(r.noiseSeconds, "noiseSeconds");
    if (!(r.noiseMix >= 0.0f && r.noiseMix <= 1.0f)) throw ArgumentOutOfRangeError("noiseMix", "expected 0..1");
    std::vector<float> out(Samples(r.lengthSeconds, "lengthSeconds"));
    // One value is drawn per sample, so a longer clip with the same seed begins with the same
    // noise.
    Noise noise(r.seed);
    // The struck body rings in two modes; the upper one (a plate's 2.76 ratio) dies faster.
    const float upper = r.frequency * 2.76f;
    float previous = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Time comes from the index rather than a running sum, so rounding errors do not build up.
        const float t = static_cast<float>(i) * DT;
        const float white = noise.Next();
        // A first difference tilts the burst towards the bright end, as a hard surface sounds.
        const float burst = (white - previous) * 0.5f * std::exp(-t / r.noiseSeconds);
        previous = white;
        const float ring = std::sin(TWO_PI * r.frequency * t) * std::exp(-t / r.decaySeconds) +
                           0.35f * std::sin(TWO_PI * upper * t) * std::exp(-t / (r.decaySeconds * 0.5f));
        // The mix is a crossfade: noiseMix 0.25 takes a quarter of the burst and three quarters of
        // the ring.
        out[i] = Rise(t) * (r.noiseMix * burst + (1.0f - r.noiseMix) * ring);
    }
    return Finish(std::move(out), std::move(name));
}

std::shared_ptr<const Sound> Chime(const ChimeRecipe& r, std::string name) {
    RequirePositive(r.firstFrequency, "firstFrequency");
    RequirePositive(r.secondFrequency, "secondFrequency");
    RequirePositive(r.decaySeconds, "decaySeconds");
    if (!(r.secondDelaySeconds >= 0.0f)) throw ArgumentOutOfRangeError("secondDelaySeconds", "expected 0 or more");
    std::vector<float> out(Samples(r.lengthSeconds, "lengthSeconds"));
    // One note with its second and third harmonics, on its own clock: t counts from the note's
    // start and is negative before it, where the note is silent.
    const auto note = [&](float f, float t) {
        if (t < 0.0f) return 0.0f;
        return Rise(t) * std::exp(-t / r.decaySeconds) *
               (std::sin(TWO_PI * f * t) + 0.25f * std::sin(TWO_PI * 2.0f * f * t) +
                0.1f * std::sin(TWO_PI * 3.0f * f * t));
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) * DT;
        // The first note is slightly softer than the second and keeps ringing under it. With a
        // delay of 0.1 s the second enters around sample 4800; a delay beyond the clip's length
        // leaves it out.
        out[i] = 0.8f * note(r.firstFrequency, t) + note(r.secondFrequency, t - r.secondDelaySeconds);
    }
    return Finish(std::move(out), std::move(name));
}

std::shared_ptr<const Sound> Jingle(const JingleRecipe& r, std::string name) {
    RequirePositive(r.frequency, "frequency");
    RequirePositive(r.decaySeconds, "decaySeconds");
    if (r.strikes < 1 || r.strikes > 32) throw ArgumentOutOfRangeError("strikes", "expected 1..32");
    if (!(r.strikeSpacingSeconds >= 0.0f)) throw ArgumentOutOfRangeError("strikeSpacingSeconds", "expected 0 or more");
    std::vector<float> out(Samples(r.lengthSeconds, "lengthSeconds"));
    Noise noise(r.seed);
    // Partials of a small struck bar: not whole multiples, which is what makes metal sound like metal.
    constexpr float RATIOS[] = {1.0f, 2.76f, 5.40f};
    constexpr float LEVELS[] = {1.0f, 0.5f, 0.25f};
    // Strikes are added on top of each other, so earlier ones ring on through later ones. Each
    // draws two noise values, pitch first and then timing; changing that order changes the sound
    // of every seed.
    for (int k = 0; k < r.strikes; ++k) {
        // Each key is a little different, and they do not hit on a grid.
        const float f = r.frequency * (1.0f + 0.06f * noise.Next());
        const float start = static_cast<float>(k) * r.strikeSpacingSeconds * (1.0f + 0.25f * noise.Next());
        // Later strikes are softer: with three, the levels are 1, 0.95 and 0.9.
        const float level = 1.0f - 0.15f * static_cast<float>(k) / static_cast<float>(r.strikes);
        const auto first = static_cast<std::size_t>(std::max(0.0f, start) * SAMPLE_RATE);
        // A strike that would start after the clip's end adds nothing.
        for (std::size_t i = first; i < out.size(); ++i) {
            const float t = static_cast<float>(i) * DT - start;
            float s = 0.0f;
            // The factor 1 + p makes the second partial fade twice as fast as the first, and the
            // third three times as fast.
            for (int p = 0; p < 3; ++p)
                s += LEVELS[p] * std::sin(TWO_PI * f * RATIOS[p] * t) * std::exp(-t * (1.0f + p) / r.decaySeconds);
            out[i] += level * Rise(t) * s;
        }
    }
    return Finish(std::move(out), std::move(name));
}

std::shared_ptr<const Sound> Tick(const TickRecipe& r, std::string name) {
    RequirePositive(r.frequency, "frequency");
    RequirePositive(r.decaySeconds, "decaySeconds");
    std::vector<float> out(Samples(r.lengthSeconds, "lengthSeconds"));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) * DT;
        // A single decaying sine without overtones or noise, so frequency and decay alone shape
        // it.
        out[i] = Rise(t) * std::sin(TWO_PI * r.frequency * t) * std::exp(-t / r.decaySeconds);
    }
    return Finish(std::move(out), std::move(name));
}

std::shared_ptr<const Sound> Click(const ClickRecipe& r, std::string name) {
    if (!(r.milliseconds > 0.0f) || r.milliseconds > 100.0f)
        throw ArgumentOutOfRangeError("milliseconds", "expected 0 < milliseconds <= 100");
    // A longer buzz is felt as a heavier knock: lower, and ringing for longer.
    const float decay = 0.0015f + 0.0009f * r.milliseconds;
    // For 10 milliseconds the decay is 0.0105 s and the pitch about 191 Hz.
    const float frequency = 420.0f / (1.0f + 0.12f * r.milliseconds);
    // After seven decay times the level is below a thousandth, so little is cut off. The longest
    // click, 100 milliseconds, needs about 0.64 s and stays within the limit in Samples.
    std::vector<float> out(Samples(decay * 7.0f, "milliseconds"));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) * DT;
        // The overtone gives the knock an edge that small speakers can still play.
        out[i] = Rise(t) * std::exp(-t / decay) *
                 (std::sin(TWO_PI * frequency * t) + 0.4f * std::sin(TWO_PI * frequency * 4.1f * t));
    }
    return Finish(std::move(out), std::move(name));
}

std::shared_ptr<const Sound> Sequence(const Sound& piece, std::span<const float> offsetsSeconds, std::string name) {
    if (offsetsSeconds.empty()) throw ArgumentError("offsetsSeconds", "expected at least one offset");
    float last = 0.0f;
    for (const float o : offsetsSeconds) {
        if (!(o >= 0.0f) || o > 10.0f) throw ArgumentOutOfRangeError("offsetsSeconds", "expected 0..10 seconds");
        // Offsets may come in any order, so the latest one has to be searched for.
        last = std::max(last, o);
    }
    // Leaves room for a whole copy after the latest offset: a piece of 4800 samples at 0 and 0.5 s
    // needs 24000 + 4800.
    std::vector<float> out(static_cast<std::size_t>(std::ceil(last * SAMPLE_RATE)) + piece.length());
    for (const float o : offsetsSeconds) {
        const auto start = static_cast<std::size_t>(std::lround(o * SAMPLE_RATE));
        const std::span<const float> src = piece.samples();
        // Copies are added, so overlapping ones sound together and a repeated offset doubles the
        // piece.
        for (std::size_t i = 0; i < src.size() && start + i < out.size(); ++i) out[start + i] += src[i];
    }
    float peak = 0.0f;
    for (const float s : out) peak = std::max(peak, std::abs(s));
    // Scales down only. Two full-level copies at one offset reach 2 and are halved, while a quiet
    // piece keeps its level.
    if (peak > 1.0f)
        for (float& s : out) s /= peak;
    return std::make_shared<const Sound>(std::move(name), std::move(out));
}

}  // namespace engine::audio::synth
