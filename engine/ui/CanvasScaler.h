#pragma once
// Sets its Canvas's scale factor from the screen size: a constant factor, or, scaling with the screen, the
// geometric blend of the width and height ratios to a reference resolution (match 0 = width, 1 = height).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasScaler final : public engine::Component {
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    CanvasScaler() = default;

    ScaleMode uiScaleMode() const noexcept { return _mode; }
    void setUiScaleMode(ScaleMode mode);
    // The factor of ConstantPixelSize; positive, else ArgumentOutOfRangeError("scaleFactor").
    float scaleFactor() const noexcept { return _scaleFactor; }
    void setScaleFactor(float factor);
    // Both components positive, else ArgumentOutOfRangeError("referenceResolution").
    glm::vec2 referenceResolution() const noexcept { return _referenceResolution; }
    void setReferenceResolution(glm::vec2 resolution);
    // Clamped to 0..1.
    float matchWidthOrHeight() const noexcept { return _match; }
    void setMatchWidthOrHeight(float match);

    float ComputeScaleFactor(glm::vec2 screenSize) const;

    void OnEnable() override { Refresh(); }

private:
    void Refresh();

    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    float _scaleFactor = 1.0f;
    glm::vec2 _referenceResolution{800.0f, 600.0f};
    float _match = 0.0f;
};

}  // namespace engine::ui
