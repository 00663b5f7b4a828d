/*
 * Pointer clicks and direct calls to Click pass the same check before emitting; a press while not
 * interactable leaves the button unpressed.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Click() {
    if (!_interactable || !isActiveAndEnabled()) return;
    _onClick.OnNext(rx::Unit{});
}

void Button::OnPointerDown(PointerEventData&) {
    _pressed = _interactable;
}

void Button::OnPointerUp(PointerEventData&) {
    _pressed = false;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    Click();
}

}  // namespace engine::ui
