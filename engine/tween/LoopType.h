#pragma once
// How a looping tween starts its next cycle.
#include <cstdint>

namespace engine::tween {

enum class LoopType : std::int32_t {
    Restart,  // jumps back to the start value
    Yoyo,     // plays the next cycle backwards
};

}  // namespace engine::tween
