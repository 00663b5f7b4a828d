/*
 * Binds the element to its object's RectTransform on construction, but looks its canvas up anew on
 * each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Graphic::Graphic() : _rect(&RectTransform::On(gameObject())) {}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

}  // namespace engine::ui
