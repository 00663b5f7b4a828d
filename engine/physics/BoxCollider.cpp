/*
 * Keeps box edge lengths non-negative and gives the base class half of them, so size 2 becomes
 * half extent 1.
 */
#include "engine/physics/BoxCollider.h"

namespace engine::physics {

void BoxCollider::setSize(glm::vec3 size) {
    _size = glm::abs(size);
    ShapeChanged();
}

ShapeSettings BoxCollider::LocalShape() const {
    ShapeSettings s;
    s.type = ShapeType::Box;
    s.halfExtents = _size * 0.5f;
    s.center = center();
    return s;
}

}  // namespace engine::physics
