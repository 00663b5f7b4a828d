#pragma once
// Values for drawing a small marker sphere at a chosen transform in an editor view; no behaviour in the game.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace clackway {

class SphereGizmoDrawer : public engine::Component {
public:
    float radius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }
    engine::Color color() const { return _color; }
    void setColor(engine::Color color) { _color = color; }
    // Where the sphere is drawn (may be null).
    engine::Transform* target() const { return _transform; }
    void setTarget(engine::Transform* target) { _transform = target; }

private:
    float _radius = 0.1f;
    engine::Color _color = engine::Color::Red();
    engine::Transform* _transform = nullptr;
};

}  // namespace clackway
