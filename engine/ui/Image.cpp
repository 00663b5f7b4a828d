/*
 * Clamps the fill amount, testing against zero first because NaN fails that comparison.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine::ui {

void Image::setFillAmount(float amount) noexcept {
    _fillAmount = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace engine::ui
