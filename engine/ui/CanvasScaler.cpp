/*
 * Holds the scaling settings and turns a screen size into a factor. A setter stores its value and
 * calls Refresh, which has the Canvas on the same object lay itself out; that layout calls
 * ComputeScaleFactor and keeps the result.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasScaler::setUiScaleMode(ScaleMode mode) {
    _mode = mode;
    Refresh();
}

void CanvasScaler::setScaleFactor(float factor) {
    if (!(factor > 0.0f)) throw ArgumentOutOfRangeError("scaleFactor");
    _scaleFactor = factor;
    Refresh();
}

void CanvasScaler::setReferenceResolution(glm::vec2 resolution) {
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) throw ArgumentOutOfRangeError("referenceResolution");
    _referenceResolution = resolution;
    Refresh();
}

void CanvasScaler::setMatchWidthOrHeight(float match) {
    _match = std::clamp(match, 0.0f, 1.0f);
    Refresh();
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    // A zero side would make its logarithm minus infinity and could end in a factor of 0, by which
    // the canvas divides.
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) return 1.0f;
    // Blending in log space keeps a screen twice as wide and half as high at a factor of one for match 0.5.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    // For 1600x600 against 800x600 the logarithms are 1 and 0: match 0 gives 2, match 1 gives 1,
    // and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

void CanvasScaler::Refresh() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->ApplyLayout();
}

}  // namespace engine::ui
