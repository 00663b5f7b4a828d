#pragma once
// Turns the pointer events its object receives into streams (down, up, click, begin drag, drag, end drag), for
// code that composes them instead of implementing the handler interfaces. The streams complete when it is destroyed.
#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class ObservableEventTrigger final : public engine::Component,
                                     public IPointerDownHandler,
                                     public IPointerUpHandler,
                                     public IPointerClickHandler,
                                     public IBeginDragHandler,
                                     public IDragHandler,
                                     public IEndDragHandler {
public:
    ObservableEventTrigger() = default;

    rx::Observable<PointerEventData> OnPointerDownAsObservable() const { return _down.AsObservable(); }
    rx::Observable<PointerEventData> OnPointerUpAsObservable() const { return _up.AsObservable(); }
    rx::Observable<PointerEventData> OnPointerClickAsObservable() const { return _click.AsObservable(); }
    rx::Observable<PointerEventData> OnBeginDragAsObservable() const { return _beginDrag.AsObservable(); }
    rx::Observable<PointerEventData> OnDragAsObservable() const { return _drag.AsObservable(); }
    rx::Observable<PointerEventData> OnEndDragAsObservable() const { return _endDrag.AsObservable(); }

    void OnPointerDown(PointerEventData& e) override { _down.OnNext(e); }
    void OnPointerUp(PointerEventData& e) override { _up.OnNext(e); }
    void OnPointerClick(PointerEventData& e) override { _click.OnNext(e); }
    void OnBeginDrag(PointerEventData& e) override { _beginDrag.OnNext(e); }
    void OnDrag(PointerEventData& e) override { _drag.OnNext(e); }
    void OnEndDrag(PointerEventData& e) override { _endDrag.OnNext(e); }
    void OnDestroy() override;

private:
    rx::Subject<PointerEventData> _down, _up, _click, _beginDrag, _drag, _endDrag;
};

}  // namespace engine::ui
