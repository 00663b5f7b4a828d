#pragma once
// Values for drawing a marker sphere at its object in an editor view; no behaviour in the game.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace clackway {

class SphereGizmo : public engine::Component {
public:
    engine::Color color() const { return _color; }
    void setColor(engine::Color color) { _color = color; }
    float radius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }

private:
    engine::Color _color = engine::Color::Red();
    float _radius = 1.0f;
};

}  // namespace clackway
