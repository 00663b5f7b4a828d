#pragma once
// What the player hears: a clack for every impact of a domino (louder the faster the pieces meet), a chime per
// frame in which coins were picked up, a jingle per key, a tick per button click, and, where the device cannot
// vibrate, a click of matching strength for every haptic the game plays (silent while the haptics switch is off).
// An engine system that plays through the AudioSystem; install it after the physics, whose step it listens to.
#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/rx/Subscription.h"
#include "game/services/TapticEngine.h"
#include "game/sound/SoundBank.h"

namespace engine {
class Engine;
}
namespace engine::audio {
class AudioSystem;
}
namespace engine::di {
class SignalBus;
}
namespace engine::physics {
class PhysicsSystem;
}
namespace engine::ui {
class UiSystem;
}

namespace clackway {

class GameSoundSettings;

class GameSound final : public engine::EngineSystem {
public:
    // What the sound listens to; each may be absent, and then its sounds are not played.
    struct Sources {
        engine::physics::PhysicsSystem* physics = nullptr;
        engine::di::SignalBus* signalBus = nullptr;
        engine::ui::UiSystem* ui = nullptr;
        // Clicks for haptics; by default only where the device has no haptics of its own.
        bool hapticClicks = !TapticEngine::isSupported();
    };

    // How many sounds of each kind were started (a full mixer may still have dropped some).
    struct Counts {
        std::uint64_t clacks = 0;
        std::uint64_t coins = 0;
        std::uint64_t keys = 0;
        std::uint64_t taps = 0;
        std::uint64_t hapticClicks = 0;
    };

    // The settings must outlive the system.
    GameSound(engine::Engine& engine, engine::audio::AudioSystem& audio, const GameSoundSettings& settings,
              const Sources& sources);
    ~GameSound() override;
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Adds the system to the engine (after the physics, so it hears each step's contacts), or returns the one
    // it has.
    static GameSound& Install(engine::Engine& engine, engine::audio::AudioSystem& audio,
                              const GameSoundSettings& settings, const Sources& sources);

    // The impacts of the fixed step the physics has just taken.
    void OnFixedStep(float fixedDeltaTime) override;

    // A clack for two pieces meeting at this relative speed (m/s); silent below the settings' minSpeed.
    void PlayImpact(float speed);
    void PlayCoin();
    void PlayKey();
    void PlayTap();
    void PlayHaptic(TapticEngine::FeedbackType type);

    const Counts& counts() const noexcept { return _counts; }
    const SoundBank& bank() const noexcept { return _bank; }

private:
    // Uniform in [-1, 1], from the sound's own stream.
    float Jitter();

    engine::Engine& _engine;
    engine::audio::AudioSystem& _audio;
    const GameSoundSettings& _settings;
    SoundBank _bank;
    engine::physics::PhysicsSystem* _physics;
    engine::rx::Subscription _coinSubscription;
    engine::rx::Subscription _keySubscription;
    engine::rx::Subscription _clickSubscription;
    bool _ownsHapticListener = false;
    std::int64_t _lastCoinFrame = -1;
    std::uint32_t _random;
    Counts _counts;
};

}  // namespace clackway
