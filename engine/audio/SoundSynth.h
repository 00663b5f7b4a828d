#pragma once
// Sounds made in code, no asset files: a clack of two hard pieces, a coin chime, a key jingle, a UI tick and the
// short clicks that stand in for haptics. Every recipe is deterministic for its seed; results peak at 1.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/Sound.h"

namespace engine::audio::synth {

// A hard, light impact: a burst of noise plus a damped resonance of the struck body.
struct ClackRecipe {
    float frequency = 2300.0f;     // Hz of the body's main mode
    float decaySeconds = 0.016f;   // time constant of that mode
    float noiseSeconds = 0.0035f;  // time constant of the burst
    float noiseMix = 0.55f;        // share of the burst against the resonance
    float lengthSeconds = 0.1f;
    std::uint32_t seed = 1;
};

// A bright two-note chime (coins).
struct ChimeRecipe {
    float firstFrequency = 1318.5f;
    float secondFrequency = 1975.5f;
    float secondDelaySeconds = 0.07f;
    float decaySeconds = 0.22f;
    float lengthSeconds = 0.6f;
};

// A few metallic strikes with inharmonic partials (keys).
struct JingleRecipe {
    float frequency = 1650.0f;
    int strikes = 4;
    float strikeSpacingSeconds = 0.055f;
    float decaySeconds = 0.12f;
    float lengthSeconds = 0.5f;
    std::uint32_t seed = 7;
};

// A short, high click (UI taps).
struct TickRecipe {
    float frequency = 3800.0f;
    float decaySeconds = 0.004f;
    float lengthSeconds = 0.03f;
};

// A damped thump whose length follows a vibration of `milliseconds` (haptics): longer is deeper and fuller.
struct ClickRecipe {
    float milliseconds = 5.0f;
};

std::shared_ptr<const Sound> Clack(const ClackRecipe& recipe, std::string name = "clack");
std::shared_ptr<const Sound> Chime(const ChimeRecipe& recipe, std::string name = "chime");
std::shared_ptr<const Sound> Jingle(const JingleRecipe& recipe, std::string name = "jingle");
std::shared_ptr<const Sound> Tick(const TickRecipe& recipe, std::string name = "tick");
std::shared_ptr<const Sound> Click(const ClickRecipe& recipe, std::string name = "click");
// Copies of `piece` starting at each offset (seconds), mixed and brought back to a peak of 1 if they overlap.
std::shared_ptr<const Sound> Sequence(const Sound& piece, std::span<const float> offsetsSeconds, std::string name);

}  // namespace engine::audio::synth
