#pragma once
// The Engine's clock for one frame; Time reads it, routines compare their waits against it.
#include <cstdint>

namespace engine {

struct FrameClock {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
