#pragma once
// A clickable control: a pointer click on its object (its Graphic, or a child's) emits on OnClickAsObservable
// while the button is interactable, enabled and active.
#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Button final : public engine::Component, public IPointerClickHandler {
public:
    Button() = default;

    bool interactable() const noexcept { return _interactable; }
    void setInteractable(bool value) noexcept { _interactable = value; }
    // One Unit per click.
    rx::Observable<rx::Unit> OnClickAsObservable() const { return _onClick.AsObservable(); }
    // What a click does: emits when interactable and active.
    void Click();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDestroy() override { _onClick.OnCompleted(); }

private:
    rx::Subject<rx::Unit> _onClick;
    bool _interactable = true;
};

}  // namespace engine::ui
