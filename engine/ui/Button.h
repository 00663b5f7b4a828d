#pragma once
// A clickable control: a pointer click on its object (its Graphic, or a child's) emits on OnClickAsObservable
// while the button is interactable, enabled and active.
#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Button final : public engine::Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    Button() = default;

    bool interactable() const noexcept { return _interactable; }
    void setInteractable(bool value) noexcept { _interactable = value; }
    // One Unit per click.
    rx::Observable<rx::Unit> OnClickAsObservable() const { return _onClick.AsObservable(); }
    // What a click does: emits when interactable and active.
    void Click();

    // Held down by a pointer now (the pressed look); a button takes the press itself, so that a press handler
    // further up (a swipable strip, say) cannot take its clicks away.
    bool isPressed() const noexcept { return _pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override { _pressed = false; }
    void OnDestroy() override { _onClick.OnCompleted(); }

private:
    rx::Subject<rx::Unit> _onClick;
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine::ui
