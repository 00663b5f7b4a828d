#include "game/player/TopplingDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"

namespace clackway {
namespace {

float ClampDegrees(float degrees) {
    return std::isnan(degrees) ? 0.0f : std::clamp(degrees, 0.0f, 180.0f);
}

// Euler angles read back from a rotation carry float error (a 30-degree tilt at a 45-degree heading reads
// 29.999996): the bounds take this much slack so that they stay inclusive.
constexpr float READBACK_TOLERANCE_DEGREES = 1e-3f;

bool Beyond(float angle, float threshold) {
    return threshold - READBACK_TOLERANCE_DEGREES <= angle && angle <= 360.0f - threshold + READBACK_TOLERANCE_DEGREES;
}

}  // namespace

TopplingDetector::Settings::Settings(float thresholdAbsAngleX, float thresholdAbsAngleZ)
    : _thresholdAbsAngleX(ClampDegrees(thresholdAbsAngleX)), _thresholdAbsAngleZ(ClampDegrees(thresholdAbsAngleZ)) {}

void TopplingDetector::Settings::setThresholdAbsAngleX(float degrees) {
    _thresholdAbsAngleX = ClampDegrees(degrees);
}

void TopplingDetector::Settings::setThresholdAbsAngleZ(float degrees) {
    _thresholdAbsAngleZ = ClampDegrees(degrees);
}

bool TopplingDetector::Settings::IsToppling(glm::vec3 eulerAngles) const {
    const float x = eulerAngles.x;
    const float z = eulerAngles.z;
    return Beyond(x, _thresholdAbsAngleX) || Beyond(z, _thresholdAbsAngleZ);
}

void TopplingDetector::Inject(engine::di::Container& container) {
    if (const Settings* bound = container.TryResolve<Settings>()) _settings = bound;
    // Pooled pieces are injected but never initialised by a scene: injection starts the detector.
    Initialize();
}

void TopplingDetector::Initialize() {
    _transform = &transform();
    if (!_body) {
        _body = GetComponent<engine::physics::Rigidbody>();
        if (_body) _body->AddMotionListener(*this);
    }
    Evaluate();
}

void TopplingDetector::Update() {
    // With a body the physics says when the piece moved; the base hook takes this one out of the frame loop.
    if (_body) {
        Component::Update();
        return;
    }
    Refresh();
}

void TopplingDetector::OnDestroy() {
    if (_body) _body->RemoveMotionListener(*this);
}

void TopplingDetector::OnRigidbodyMoved(engine::physics::Rigidbody&) {
    if (isActiveAndEnabled()) Refresh();
}

void TopplingDetector::Refresh() {
    if (!_transform) return;
    const engine::Transform* parent = _transform->parent();
    if (_transform->localPosition() == _lastPosition && _transform->localRotation() == _lastRotation &&
        parent == _lastParent &&
        (!parent || (parent->localPosition() == _lastParentPosition && parent->localRotation() == _lastParentRotation)))
        return;
    Evaluate();
}

void TopplingDetector::Evaluate() {
    _lastPosition = _transform->localPosition();
    _lastRotation = _transform->localRotation();
    _lastParent = _transform->parent();
    if (_lastParent) {
        _lastParentPosition = _lastParent->localPosition();
        _lastParentRotation = _lastParent->localRotation();
    }
    // Without settings every threshold is 0, and every pose counts as toppling.
    static const Settings fallback;
    const Settings& settings = _settings ? *_settings : fallback;
    _isToppling.setValue(settings.IsToppling(_transform->eulerAngles()));
}

}  // namespace clackway
