#pragma once
// Frame timing of the running Engine, read once at the start of each frame so every reader sees the same values.
// Without a running engine every getter answers zero (time scale one).
#include <cstdint>

namespace engine {

class Time {
public:
    // The frame's time times the time scale (the fixed step while in FixedUpdate).
    static float deltaTime();
    // The frame's time, ignoring the time scale.
    static float unscaledDeltaTime();
    // Scaled time since the engine started, at the start of this frame.
    static float time();
    // Unscaled time since the engine started, at the start of this frame.
    static float unscaledTime();
    // Scaled time of the current fixed step.
    static float fixedTime();
    static float timeScale();
    // Sets the time scale (0 pauses game time and fixed steps; real-time waits go on); negative throws.
    static void setTimeScale(float scale);
    // The fixed step of scaled time: 0.02 s.
    static float fixedDeltaTime();
    // Number of frames stepped so far (1 during the first frame).
    static std::int64_t frameCount();
    // True while fixed steps run.
    static bool inFixedTimeStep();
};

}  // namespace engine
