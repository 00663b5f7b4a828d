/*
 * Reaches the element's rectangle through a weak reference, so a destroyed one reads as null and
 * is fetched anew, and switches the whole object on or off.
 */
#include "game/flow/CanvasElement.h"

#include "engine/core/GameObject.h"

namespace clackway {

engine::ui::RectTransform& CanvasElement::rectTransform() {
    if (engine::ui::RectTransform* cached = _rectTransform.get()) return *cached;
    engine::ui::RectTransform& found = engine::ui::RectTransform::On(gameObject());
    _rectTransform = engine::Weak<engine::ui::RectTransform>(&found);
    return found;
}

void CanvasElement::SetVisible(bool visible) {
    gameObject().SetActive(visible);
}

}  // namespace clackway
