#pragma once
// The scene's directional light: it shines along its object's forward (+z) with a colour and an intensity, and may
// cast soft shadows. The renderer uses the first active one it finds, else a default light from above and behind.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine::render {

class Light final : public engine::Component {
public:
    Light() { ListAs<Light>(); }

    // A display colour (sRGB), converted to linear light by the renderer.
    Color color() const noexcept { return _color; }
    void setColor(Color color) noexcept { _color = color; }
    // Scales the colour; negative or NaN throws ArgumentOutOfRangeError("intensity").
    float intensity() const noexcept { return _intensity; }
    void setIntensity(float intensity);
    bool shadows() const noexcept { return _shadows; }
    void setShadows(bool shadows) noexcept { _shadows = shadows; }
    // How dark full shadow is: 0 none, 1 only ambient light; outside 0..1 throws
    // ArgumentOutOfRangeError("shadowStrength").
    float shadowStrength() const noexcept { return _shadowStrength; }
    void setShadowStrength(float strength);

private:
    Color _color = Color::White();
    float _intensity = 1.0f;
    bool _shadows = true;
    float _shadowStrength = 0.8f;
};

}  // namespace engine::render
