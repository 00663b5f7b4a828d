#pragma once
// The new-skin presentation's stand: turns its object about the world's up axis at a steady rate (real time, so a
// paused game still shows the model turning) and keeps every model placed under it on the layer that only the
// presentation's camera draws.
#include <cstdint>

#include "engine/core/Component.h"

namespace clackway {

class SkinTurntable final : public engine::Component {
public:
    // Degrees a second (positive: clockwise seen from above) and the layer the models are put on.
    SkinTurntable(float degreesPerSecond, std::int32_t layer) : _degreesPerSecond(degreesPerSecond), _layer(layer) {}

    void Update() override;

private:
    void ClaimChildren();

    float _degreesPerSecond;
    std::int32_t _layer;
    int _claimedChildren = -1;
};

}  // namespace clackway
