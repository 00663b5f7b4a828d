#pragma once
// Tells whether the way ahead of the player is clear, so that a domino may be put down: short rays along the
// forward directions of check points; bumpers (the invisible stage edges) do not block the way.
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/rx/ReactiveProperty.h"

namespace clackway {

class OverlappingDetector : public engine::Component, public engine::di::IInitializable {
public:
    float checkDistance() const { return _checkDistance; }
    void setCheckDistance(float distance) { _checkDistance = distance; }
    // Ray origins; each ray points along its transform's forward direction.
    void setCheckTransforms(std::vector<engine::Transform*> transforms) { _checkTransforms = std::move(transforms); }
    const std::vector<engine::Transform*>& checkTransforms() const { return _checkTransforms; }

    void Initialize() override;
    void Update() override;

    // True at the first check ray that hits something other than a bumper or the detector's own layer.
    bool Raycast() const;

    // True when the way is clear (no check ray hits); false until the first frame after initialisation.
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsOverlapping() const { return _isOverlapping.AsReadOnly(); }
    bool isOverlapping() const { return _isOverlapping.value(); }

private:
    float _checkDistance = 0.0f;
    std::vector<engine::Transform*> _checkTransforms;
    engine::rx::ReactiveProperty<bool> _isOverlapping{false};
    bool _initialized = false;
};

}  // namespace clackway
