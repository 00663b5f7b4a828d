#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Click() {
    if (!_interactable || !isActiveAndEnabled()) return;
    _onClick.OnNext(rx::Unit{});
}

void Button::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    Click();
}

}  // namespace engine::ui
