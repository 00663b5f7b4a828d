#pragma once
// The named easing curves of tweens, and their evaluation over normalized time.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease : std::int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress for t in 0..1 (t is clamped): 0 at 0 and 1 at 1; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

// The curve of that name ("Linear", "OutQuad", ...), or none for a name that is not one.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine::tween
