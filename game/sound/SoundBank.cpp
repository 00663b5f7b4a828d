/*
 * Synthesizes the whole set of sounds in the constructor and afterwards only hands them out, so
 * later requests synthesize nothing. The clack recipes come from the settings, while the chime,
 * jingle and tick use default recipes. Vibration patterns become clicks through ClickOf and
 * ClickGain and are stored by enumeration value, which is how haptic finds them again.
 */
#include "game/sound/SoundBank.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/audio/SoundSynth.h"
#include "game/services/NativeUtilsPlugin_Android.h"
#include "game/sound/GameSoundSettings.h"

namespace clackway {

namespace synth = engine::audio::synth;

namespace {

// Linear from quietGain to loudGain, then flat. With the default settings 5 ms gives t = 0.5, so
// 0.12 + 0.23 * 0.5 = 0.235.
float ClickGain(const GameSoundSettings::Haptics& h, float milliseconds) {
    const float t = std::clamp(milliseconds / h.loudMilliseconds, 0.0f, 1.0f);
    return h.quietGain + (h.loudGain - h.quietGain) * t;
}

// The phone's vibration for the kind, heard: a one shot is one click as long as it; a waveform (off, on, off, on…
// in milliseconds) is a click at the start of every "on" part.
SoundBank::HapticClick ClickOf(TapticEngine::FeedbackType type, const GameSoundSettings::Haptics& settings) {
    using Vibration = NativeUtilsPlugin_Android::Vibration;
    const Vibration v = NativeUtilsPlugin_Android::VibrationOf(TapticEngine::ToNative(type));
    const std::string name = fmt::format("haptic{}", static_cast<int>(type));
    switch (v.kind) {
        case Vibration::Kind::OneShot: {
            const auto ms = static_cast<float>(v.oneShot);
            return {synth::Click(synth::ClickRecipe{ms}, name), ClickGain(settings, ms)};
        }
        case Vibration::Kind::Waveform: {
            std::vector<float> offsets;
            float at = 0.0f;
            float longest = 0.0f;
            for (std::size_t i = 0; i < v.waveform.size(); ++i) {
                const auto ms = static_cast<float>(v.waveform[i]);
                // Odd entries are the "on" parts; one of zero length makes no click. For {0, 10,
                // 50, 20} the clicks start at 0 s and 0.06 s, and longest is 20.
                if (i % 2 == 1 && ms > 0.0f) {
                    offsets.push_back(at / 1000.0f);
                    longest = std::max(longest, ms);
                }
                at += ms;
            }
            if (offsets.empty()) return {};
            // One click, as long as the longest "on" part, is repeated at all offsets.
            const auto click = synth::Click(synth::ClickRecipe{longest});
            return {synth::Sequence(*click, offsets, name), ClickGain(settings, longest)};
        }
        case Vibration::Kind::None:
            break;
    }
    return {};
}

}  // namespace

SoundBank::SoundBank(const GameSoundSettings& settings) {
    const GameSoundSettings::Clack& c = settings.clack;
    _clacks.reserve(static_cast<std::size_t>(c.variants));
    for (int i = 0; i < c.variants; ++i) {
        synth::ClackRecipe recipe;
        // Spread the variants evenly across the range, so no two pieces in a row need sound alike.
        const float spread =
            c.variants > 1 ? static_cast<float>(i) / static_cast<float>(c.variants - 1) * 2.0f - 1.0f : 0.0f;
        // With the default settings spread runs -1, -0.6 … 1, so the ring goes from 1886 Hz to
        // 2714 Hz.
        recipe.frequency = c.frequency * (1.0f + c.frequencySpread * spread);
        recipe.seed = settings.seed + static_cast<std::uint32_t>(i) * 7919u;
        _clacks.push_back(synth::Clack(recipe, fmt::format("clack{}", i)));
    }
    _chime = synth::Chime({}, "coin");
    _jingle = synth::Jingle({}, "key");
    _tick = synth::Tick({}, "tap");
    for (std::size_t k = 0; k < HAPTIC_KINDS; ++k)
        _haptics[k] = ClickOf(static_cast<TapticEngine::FeedbackType>(k), settings.haptics);
}

// A negative value turns into a huge index in the unsigned cast, so one comparison covers both
// ends of the range.
const SoundBank::HapticClick& SoundBank::haptic(TapticEngine::FeedbackType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < HAPTIC_KINDS ? _haptics[index] : _none;
}

}  // namespace clackway
