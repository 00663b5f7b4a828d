/*
 * Mixes mono sounds into stereo on a set of voices whose number is fixed at construction. Play
 * fills a free voice or takes one over, and Mix moves each voice through its samples, adds it to
 * the output and frees it at its end. A voice is busy exactly while it holds a sound, so resetting
 * that pointer is all it takes to stop one. Master gain and then the limiter act on the finished
 * sum.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Errors.h"

namespace engine::audio {

Mixer::Mixer(int maxVoices) {
    if (maxVoices < 1 || maxVoices > 256) throw ArgumentOutOfRangeError("maxVoices", "expected 1..256");
    _voices.resize(static_cast<std::size_t>(maxVoices));
}

float Mixer::Loudness(const Voice& voice) noexcept {
    if (!voice.sound) return 0.0f;
    // Judges by what is still to come, so a voice past its loud start becomes cheap to take over.
    // Pan and master gain are left out.
    return voice.gain * voice.sound->RemainingPeak(static_cast<std::size_t>(voice.position));
}

bool Mixer::Play(std::shared_ptr<const Sound> sound, const VoiceParams& params) {
    const float gain = std::isfinite(params.gain) ? std::max(0.0f, params.gain) : 0.0f;
    // A gain that is NaN or infinite became 0 above, so it ends here as a silent sound. Empty
    // sounds must be refused too, because Mix subtracts 1 from the length.
    if (!sound || sound->length() == 0 || gain * sound->peak() <= 0.0f) {
        ++_dropped;
        return false;
    }
    Voice* target = nullptr;
    for (Voice& v : _voices)
        if (!v.sound) {
            target = &v;
            break;
        }
    if (!target) {
        // The quietest voice gives way; among equals the oldest, which has had its say.
        float quietest = 0.0f;
        for (Voice& v : _voices) {
            const float loudness = Loudness(v);
            if (!target || loudness < quietest || (loudness == quietest && v.started < target->started)) {
                target = &v;
                quietest = loudness;
            }
        }
        // Strictly less, so a new sound as loud as the quietest voice still replaces it.
        if (gain * sound->peak() < quietest) {
            ++_dropped;
            return false;
        }
        ++_stolen;
    }
    const float pan = std::isfinite(params.pan) ? std::clamp(params.pan, -1.0f, 1.0f) : 0.0f;
    const float pitch = std::isfinite(params.pitch) ? std::clamp(params.pitch, 0.125f, 8.0f) : 1.0f;
    // Maps pan -1..1 to an angle of 0..90 degrees. The centre gives 45 degrees and about 0.707 on
    // both sides, so the squares of left and right always add up to gain squared.
    const float angle = (pan + 1.0f) * std::numbers::pi_v<float> * 0.25f;
    target->sound = std::move(sound);
    target->position = 0.0;
    target->rate = pitch;
    target->gain = gain;
    target->left = gain * std::cos(angle);
    target->right = gain * std::sin(angle);
    target->started = _nextStart++;
    _peakVoices = std::max(_peakVoices, activeVoices());
    return true;
}

void Mixer::Mix(std::span<float> interleaved) noexcept {
    std::fill(interleaved.begin(), interleaved.end(), 0.0f);
    const std::size_t frames = interleaved.size() / CHANNELS;
    for (Voice& v : _voices) {
        if (!v.sound) continue;
        const std::span<const float> s = v.sound->samples();
        const double last = static_cast<double>(s.size() - 1);
        double position = v.position;
        std::size_t f = 0;
        // Position counts in source samples and moves by the pitch: four samples at rate 1.5 are
        // read at 0, 1.5 and 3, and then 4.5 lies past the last index, 3, and ends the voice.
        for (; f < frames && position <= last; ++f) {
            const auto index = static_cast<std::size_t>(position);
            const float frac = static_cast<float>(position - static_cast<double>(index));
            // Past the last sample the clip blends towards silence instead of reading out of
            // bounds.
            const float next = index + 1 < s.size() ? s[index + 1] : 0.0f;
            const float sample = s[index] + (next - s[index]) * frac;
            interleaved[f * 2] += sample * v.left;
            interleaved[f * 2 + 1] += sample * v.right;
            position += v.rate;
        }
        v.position = position;
        if (position > last) v.sound.reset();
    }
    if (_masterGain != 1.0f)
        for (float& x : interleaved) x *= _masterGain;
    _limiter.Process(interleaved);
}

void Mixer::StopAll() noexcept {
    for (Voice& v : _voices) v.sound.reset();
}

int Mixer::activeVoices() const noexcept {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.sound; }));
}

void Mixer::setMasterGain(float gain) {
    // Written as a negation so that NaN throws as well.
    if (!(gain >= 0.0f) || !std::isfinite(gain)) throw ArgumentOutOfRangeError("gain", "expected 0 or more");
    _masterGain = gain;
}

}  // namespace engine::audio
