#pragma once
// A capsule collider: radius, end-to-end height and axis (0 = x, 1 = y, 2 = z) in local space.
#include "engine/physics/Collider.h"

namespace engine::physics {

class CapsuleCollider : public Collider {
public:
    float radius() const { return _radius; }
    void setRadius(float radius);
    float height() const { return _height; }
    void setHeight(float height);
    int direction() const { return _direction; }
    void setDirection(int direction);
    ShapeSettings LocalShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine::physics
