#pragma once
// Turns a UI element about its centre at a steady rate in real time, so that a waiting indicator reads as busy
// even while the game is paused.
#include "engine/core/Component.h"

namespace clackway {

class UiSpinner final : public engine::Component {
public:
    // Degrees a second, clockwise for positive values.
    explicit UiSpinner(float degreesPerSecond) : _degreesPerSecond(degreesPerSecond) {}

    void Update() override;

private:
    float _degreesPerSecond;
};

}  // namespace clackway
