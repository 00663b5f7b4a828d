#pragma once
// Holds its object at a uniform local scale, set again every frame (so an animation cannot drift it).
#include "engine/core/Component.h"

namespace clackway {

class Scaler : public engine::Component {
public:
    float scale() const { return _scale; }
    void setScale(float scale) { _scale = scale; }

    void Update() override;

private:
    // Neutral until the scene sets it: a zero scale would collapse the object.
    float _scale = 1.0f;
};

}  // namespace clackway
