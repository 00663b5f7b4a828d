#pragma once
// What a tween animates: reads its start when the tween starts, then writes the value for each eased progress.
namespace engine::tween {

class TweenValue {
public:
    virtual ~TweenValue() = default;
    // Called once, when the tween starts (after its delay): captures the start value.
    virtual void Start() = 0;
    // Writes the value at eased progress k (0 = start, 1 = end; may overshoot).
    virtual void Apply(float k) = 0;
};

}  // namespace engine::tween
