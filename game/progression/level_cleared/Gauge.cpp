/*
 * Keeps a fraction and copies it to an image's fill amount, whichever of the two is set first.
 */
#include "game/progression/level_cleared/Gauge.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace clackway {

float Gauge::Clamp01(float value) {
    // NaN compares false with both bounds, so std::clamp alone would let it through.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void Gauge::setImage(engine::ui::Image* image) {
    _image = image;
    if (_image) _image->setFillAmount(_percentage);
}

void Gauge::setPercentage(float value) {
    _percentage = Clamp01(value);
    if (_image) _image->setFillAmount(_percentage);
}

}  // namespace clackway
