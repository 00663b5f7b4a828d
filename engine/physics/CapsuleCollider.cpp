/*
 * Stores capsule dimensions clamped to zero or more and derives a consistent shape from them on
 * request.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Errors.h"

#include <algorithm>

namespace engine::physics {

void CapsuleCollider::setRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    _height = std::max(height, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    if (direction < 0 || direction > 2) throw ArgumentOutOfRangeError("direction");
    _direction = direction;
    ShapeChanged();
}

ShapeSettings CapsuleCollider::LocalShape() const {
    ShapeSettings s;
    s.type = ShapeType::Capsule;
    s.radius = _radius;
    // Height includes both caps, so radius 0.5 with height 0.6 yields 1.0; _height itself stays
    // 0.6 and counts again if the radius shrinks.
    s.height = std::max(_height, 2.0f * _radius);
    s.direction = _direction;
    s.center = center();
    return s;
}

}  // namespace engine::physics
