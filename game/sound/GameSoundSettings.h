#pragma once
// How the game sounds (content/settings/sound.json): the voice cap and master level, the clack of a domino
// impact (how many variants, how loud for how fast, how much each one varies), and the levels of the pick-ups,
// the UI taps and the clicks that stand in for haptics.
#include <cstdint>
#include <string_view>

namespace engine::resources {
class Resources;
}

namespace clackway {

class GameSoundSettings {
public:
    static constexpr std::string_view RESOURCE_PATH = "settings/sound";

    struct Clack {
        // Distinct clack recordings made at start; each impact takes one at random.
        int variants = 6;
        // Hz of the pieces' ring, and how far variants spread around it (a share of it).
        float frequency = 2300.0f;
        float frequencySpread = 0.18f;
        // Relative speeds (m/s): below minSpeed an impact is silent; from fullSpeed on it is at loudGain.
        float minSpeed = 0.5f;
        float fullSpeed = 5.0f;
        float quietGain = 0.08f;
        float loudGain = 0.55f;
        // Largest random change of playback rate (a share) and of stereo position (-1…1).
        float pitchJitter = 0.07f;
        float panJitter = 0.35f;
    };

    // A click's level grows with the vibration it stands for, reaching loudGain at loudMilliseconds.
    struct Haptics {
        float quietGain = 0.12f;
        float loudGain = 0.35f;
        float loudMilliseconds = 10.0f;
    };

    // The asset at a resource path; cached by the resources. Missing or out-of-range fields throw ContentError.
    static const GameSoundSettings& Load(engine::resources::Resources& resources,
                                         std::string_view path = RESOURCE_PATH);

    int maxVoices = 16;
    float masterGain = 0.9f;
    // Seed of the sound's own random numbers (never the game's, so sound cannot change play).
    std::uint32_t seed = 1;
    Clack clack;
    float coinGain = 0.45f;
    float keyGain = 0.5f;
    float uiTapGain = 0.3f;
    Haptics haptics;
};

}  // namespace clackway
