#pragma once
// Every sound the game plays, synthesized once at start from the sound settings: the clack variants, the coin
// chime, the key jingle, the UI tick, and for each haptic kind the clicks of its phone vibration.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/Sound.h"
#include "game/services/TapticEngine.h"

namespace clackway {

class GameSoundSettings;

class SoundBank {
public:
    // A haptic kind's stand-in: the clicks of its vibration and their level (no sound for an unknown kind).
    struct HapticClick {
        std::shared_ptr<const engine::audio::Sound> sound;
        float gain = 0.0f;
    };

    explicit SoundBank(const GameSoundSettings& settings);

    const std::vector<std::shared_ptr<const engine::audio::Sound>>& clacks() const { return _clacks; }
    const std::shared_ptr<const engine::audio::Sound>& chime() const { return _chime; }
    const std::shared_ptr<const engine::audio::Sound>& jingle() const { return _jingle; }
    const std::shared_ptr<const engine::audio::Sound>& tick() const { return _tick; }
    // The click of a kind; an empty one for values outside the enumeration.
    const HapticClick& haptic(TapticEngine::FeedbackType type) const;

private:
    static constexpr std::size_t HAPTIC_KINDS = 7;

    std::vector<std::shared_ptr<const engine::audio::Sound>> _clacks;
    std::shared_ptr<const engine::audio::Sound> _chime;
    std::shared_ptr<const engine::audio::Sound> _jingle;
    std::shared_ptr<const engine::audio::Sound> _tick;
    std::array<HapticClick, HAPTIC_KINDS> _haptics;
    HapticClick _none;
};

}  // namespace clackway
