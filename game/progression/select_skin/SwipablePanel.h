#pragma once
// The horizontal strip of pages of the skin shop: it follows a drag, snaps to the nearest page when the drag ends,
// turns a quick flick into a one-page move, slides one page on request, and reports taps, positions while it moves
// and the page at which each animated move finished. Page p shows when the strip's anchored x is
// defaultPosition().x - canvas width * p.
#include <glm/vec2.hpp>

#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/tween/Tween.h"
#include "game/flow/CanvasElement.h"
#include "game/progression/select_skin/CanvasSize.h"

namespace engine::ui {
class ObservableEventTrigger;
struct PointerEventData;
}  // namespace engine::ui

namespace clackway {

class SwipablePanel final : public CanvasElement, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // Horizontal movement between two drag events, in screen pixels, below which a drag has not started moving.
    static constexpr float MoveStartThreshold = 2.0f;
    // Longest drag, in seconds of real time, that counts as a flick.
    static constexpr float FastSwipeThreshold = 0.2f;
    // Length of every snap and slide, in seconds.
    static constexpr float MoveDuration = 0.2f;

    // Number of pages (set by the scene builder before injection); below 1 throws ArgumentOutOfRangeError.
    int pageCount() const noexcept { return _pageCount; }
    void setPageCount(int count);
    // While false, taps, drags and flicks are ignored (slides still work).
    bool draggable() const noexcept { return _draggable; }
    void setDraggable(bool draggable) noexcept { _draggable = draggable; }
    // The page shown, or being moved to.
    int currentIndex() const noexcept { return _currentIndex; }
    // The strip's anchored position at set-up: the one that shows page 0.
    glm::vec2 defaultPosition() const noexcept { return _defaultPosition; }
    // The strip that moves: the panel's own rectangle.
    engine::ui::RectTransform& swipeGroup() const;

    // Screen positions of pointer clicks on the panel.
    [[nodiscard]] engine::rx::Observable<glm::vec2> OnTapAsObservable() const { return _onTap.AsObservable(); }
    // The strip's anchored position after every drag step and every animation step.
    [[nodiscard]] engine::rx::Observable<glm::vec2> OnMovingAsObservable() const { return _onMoving.AsObservable(); }
    // currentIndex, each time a snap or slide animation completes (a cancelled one reports nothing).
    [[nodiscard]] engine::rx::Observable<int> OnMoveFinishedAsObservable() const {
        return _onMoveFinished.AsObservable();
    }

    void SlideLeft() { Slide(_currentIndex - 1); }
    void SlideRight() { Slide(_currentIndex + 1); }
    // Animates to page index (keeping the strip's y) and makes it current; an index outside the pages is ignored.
    void Slide(int index);
    // Cancels the running animation without completing it, then animates the strip's anchored position to toPos.
    void MoveTo(glm::vec2 toPos, float duration);
    // A drag step in screen pixels as a strip step in canvas units; a step that would take the strip beyond the
    // first or last page is dropped (zero).
    glm::vec2 calcDiffPositionOnCanvas(glm::vec2 delta) const;

    // Takes the CanvasSize.
    void Inject(engine::di::Container& container) override;
    // Notes the default position and connects the pointer streams: tap, flick, drag follow, snap, in this order
    // (at a drag's end the snap therefore runs before the flick, which replaces its animation).
    void Initialize() override;
    void OnDestroy() override;

private:
    void SubscribeFlick(engine::ui::ObservableEventTrigger& trigger);
    void SubscribeDragFollow(engine::ui::ObservableEventTrigger& trigger);
    void SubscribeSnap(engine::ui::ObservableEventTrigger& trigger);
    void FollowStep(glm::vec2 step);

    int _pageCount = 1;
    bool _draggable = true;
    int _currentIndex = 0;
    glm::vec2 _defaultPosition{0.0f};
    engine::ui::RectTransform* _swipeGroup = nullptr;
    CanvasSize _canvasSize;
    engine::tween::Tween _movement;
    engine::rx::Subject<glm::vec2> _onTap;
    engine::rx::Subject<glm::vec2> _onMoving;
    engine::rx::Subject<int> _onMoveFinished;
};

}  // namespace clackway
