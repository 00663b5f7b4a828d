/*
 * Turns game events into short sounds taken from a bank and started on the audio system. The
 * constructor sets the master gain and connects whichever sources it was given: coin and key
 * signals, interface clicks and haptic feedback. Impacts are not subscribed to but read from the
 * physics world's event list in each fixed step. The play methods count what they start, and one
 * that returns early leaves its count alone.
 */
#include "game/sound/GameSound.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/levels/Layer.h"
#include "game/sound/GameSoundSettings.h"

namespace clackway {

using engine::physics::ContactEvent;
using engine::physics::ContactEventType;

// The random state must never be zero, because the shifts and xors in Jitter would then yield zero
// forever; a seed of 0 is therefore replaced by a fixed nonzero number. Any given seed repeats the
// same sequence.
GameSound::GameSound(engine::Engine& engine, engine::audio::AudioSystem& audio, const GameSoundSettings& settings,
                     const Sources& sources)
    : _engine(engine),
      _audio(audio),
      _settings(settings),
      _bank(settings),
      _physics(sources.physics),
      _random(settings.seed == 0 ? 0x2545f491u : settings.seed) {
    _audio.mixer().setMasterGain(settings.masterGain);
    if (sources.signalBus) {
        engine::di::SignalBus& bus = *sources.signalBus;
        // A signal that is not declared leaves its own subscription empty, without stopping the
        // other from being connected.
        if (bus.IsDeclared<GetCoinSignal>())
            _coinSubscription = bus.Subscribe<GetCoinSignal>([this](const GetCoinSignal&) { PlayCoin(); });
        if (bus.IsDeclared<GetKeySignal>())
            _keySubscription = bus.Subscribe<GetKeySignal>([this](const GetKeySignal&) { PlayKey(); });
    }
    if (sources.ui) {
        _clickSubscription = sources.ui->ClickedAsObservable().Subscribe([this](engine::GameObject* const& clicked) {
            // A tap is heard where the button takes it: not on a disabled one, nor on a bare click area.
            const auto* button = clicked ? clicked->GetComponent<engine::ui::Button>() : nullptr;
            if (button && button->interactable() && button->isActiveAndEnabled()) PlayTap();
        });
    }
    if (sources.hapticClicks) {
        TapticEngine::setListener([this](TapticEngine::FeedbackType type) { PlayHaptic(type); });
        _ownsHapticListener = true;
    }
}

GameSound::~GameSound() {
    // The listener captures this object, so it must be removed before the object is gone. The flag
    // keeps an instance that set no listener from clearing someone else's.
    if (_ownsHapticListener) TapticEngine::setListener({});
}

GameSound& GameSound::Install(engine::Engine& engine, engine::audio::AudioSystem& audio,
                              const GameSoundSettings& settings, const Sources& sources) {
    // When a system already exists, the settings and sources passed here are ignored.
    if (auto* existing = engine.GetSystem<GameSound>()) return *existing;
    return engine.AddSystem<GameSound>(engine, audio, settings, sources);
}

void GameSound::OnFixedStep(float) {
    if (!_physics) return;
    const engine::physics::PhysicsWorld& world = _physics->world();
    for (const ContactEvent& e : world.events()) {
        // Only the start of a contact counts, so pieces that stay in touch do not clack again on
        // every step.
        if (e.type != ContactEventType::CollisionEnter) continue;
        // A listener may have removed either body while the step's reports were delivered.
        if (!world.IsValid(e.a) || !world.IsValid(e.b)) continue;
        // One domino in the pair is enough: a domino striking another kind of body is heard, two
        // other bodies are not.
        if (world.GetLayer(e.a) != Layer::Domino && world.GetLayer(e.b) != Layer::Domino) continue;
        PlayImpact(glm::length(e.relativeVelocity));
    }
}

// A 32-bit xorshift step, scaled by half the integer range: the state runs from 1 to 4294967295,
// so the quotient spans about 0 to 2 and the result -1 to 1, with 1 itself reachable after float
// rounding.
float GameSound::Jitter() {
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random) / 2147483647.5f - 1.0f;
}

void GameSound::PlayImpact(float speed) {
    const GameSoundSettings::Clack& c = _settings.clack;
    // Written as a negated comparison so that a NaN speed is rejected too.
    if (!(speed >= c.minSpeed) || _bank.clacks().empty()) return;
    // Loudness grows evenly in decibels from the softest heard impact to a hard one.
    const float t = std::clamp((speed - c.minSpeed) / (c.fullSpeed - c.minSpeed), 0.0f, 1.0f);
    // With quietGain 0.1 and loudGain 1, halfway (t = 0.5) gives 0.1 * 10^0.5, about 0.32. The
    // quiet gain must be above zero for the ratio to exist.
    const float gain = c.quietGain * std::pow(c.loudGain / c.quietGain, t);
    const auto count = _bank.clacks().size();
    // Maps the jitter to an index: with 8 variants, 0 gives 4. A jitter of exactly 1 gives 8,
    // which the remainder wraps to 0 instead of running past the end.
    const auto variant = static_cast<std::size_t>((Jitter() * 0.5f + 0.5f) * static_cast<float>(count)) % count;
    engine::audio::VoiceParams params;
    params.gain = gain;
    params.pitch = 1.0f + c.pitchJitter * Jitter();
    params.pan = c.panJitter * Jitter();
    _audio.Play(_bank.clacks()[variant], params);
    ++_counts.clacks;
}

void GameSound::PlayCoin() {
    // However many coins a frame takes, one chime: a row of them stays a melody, not a smear.
    const std::int64_t frame = _engine.clock().frameCount;
    if (frame == _lastCoinFrame) return;
    _lastCoinFrame = frame;
    _audio.Play(_bank.chime(), {_settings.coinGain, 0.0f, 1.0f});
    ++_counts.coins;
}

void GameSound::PlayKey() {
    _audio.Play(_bank.jingle(), {_settings.keyGain, 0.0f, 1.0f});
    ++_counts.keys;
}

void GameSound::PlayTap() {
    _audio.Play(_bank.tick(), {_settings.uiTapGain, 0.0f, 1.0f});
    ++_counts.taps;
}

void GameSound::PlayHaptic(TapticEngine::FeedbackType type) {
    const SoundBank::HapticClick& click = _bank.haptic(type);
    // A feedback kind without a sound in the bank stays silent and uncounted.
    if (!click.sound) return;
    _audio.Play(click.sound, {click.gain, 0.0f, 1.0f});
    ++_counts.hapticClicks;
}

}  // namespace clackway
