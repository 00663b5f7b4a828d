#pragma once
// A box collider: `size` is the full edge lengths in local space.
#include "engine/physics/Collider.h"

namespace engine::physics {

class BoxCollider : public Collider {
public:
    glm::vec3 size() const { return _size; }
    void setSize(glm::vec3 size);
    ShapeSettings LocalShape() const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine::physics
