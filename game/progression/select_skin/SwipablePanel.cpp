/*
 * Turns pointer events on the panel into movement of its own rectangle. A drag writes the position
 * directly, step by step, while the snap at its end, a flick and a requested slide go through
 * MoveTo, which holds the one running animation. These paths share _currentIndex, which changes
 * when a move is started, not when it arrives. Inject and Initialize have to run before the first
 * move, since page positions are computed from the canvas width and the default position.
 */
#include "game/progression/select_skin/SwipablePanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/rx/Pair.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ObservableEventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/common/ComponentExtensions.h"

namespace clackway {

using engine::ui::PointerEventData;

void SwipablePanel::setPageCount(int count) {
    // The snap clamps to the range 0 to _pageCount - 1, and std::clamp is undefined when the upper
    // bound lies below the lower, so zero pages can't be let in.
    if (count < 1) throw engine::ArgumentOutOfRangeError("pageCount", "a panel needs at least one page");
    _pageCount = count;
}

// Before Initialize has stored the pointer, the rectangle is looked up on the game object at each
// call.
engine::ui::RectTransform& SwipablePanel::swipeGroup() const {
    if (_swipeGroup) return *_swipeGroup;
    return engine::ui::RectTransform::On(gameObject());
}

void SwipablePanel::Inject(engine::di::Container& container) {
    _canvasSize = container.Resolve<CanvasSize>();
}

void SwipablePanel::Initialize() {
    _swipeGroup = &rectTransform();
    // Page positions are measured from this point, so the strip has to stand at page 0 when
    // Initialize runs.
    _defaultPosition = _swipeGroup->anchoredPosition();
    auto& trigger = ComponentExtensions::GetOrAddComponent<engine::ui::ObservableEventTrigger>(*this);

    // A release that ends a drag is a swipe, not a tap, even over the same strip.
    Own(trigger.OnPointerClickAsObservable()
            .Where([this](const PointerEventData& e) { return _draggable && !e.dragging; })
            .Subscribe([this](const PointerEventData& e) { _onTap.OnNext(e.position); }));
    SubscribeFlick(trigger);
    SubscribeDragFollow(trigger);
    SubscribeSnap(trigger);
}

void SwipablePanel::SubscribeFlick(engine::ui::ObservableEventTrigger& trigger) {
    Own(trigger.OnBeginDragAsObservable()
            .Where([this](const PointerEventData&) { return _draggable; })
            .Subscribe([this, &trigger](const PointerEventData&) {
                // Real time keeps the flick test independent of the time scale. Take(1) stands
                // before the time test so that a slow drag's end also uses up this listener; the
                // other way round, every slow drag would leave one behind.
                const float beganAt = engine::Time::unscaledTime();
                // Made at the drag's begin, so it hears the drag's end after the snap, which exists from set-up.
                Own(trigger.OnEndDragAsObservable()
                        .Take(1)
                        .Where([beganAt](const PointerEventData&) {
                            return engine::Time::unscaledTime() - beganAt <= FastSwipeThreshold;
                        })
                        .Subscribe([this](const PointerEventData& e) {
                            if (!_draggable) return;
                            // Press minus release: pressed at x 500 and released at 300 gives 200,
                            // a finger moving left, which asks for the next page. Slide ignores a
                            // request beyond either end.
                            const float deltaX = e.pressPosition.x - e.position.x;
                            if (deltaX < 0.0f) {
                                Slide(_currentIndex - 1);
                            } else if (deltaX > 0.0f) {
                                Slide(_currentIndex + 1);
                            }
                        }));
            }));
}

void SwipablePanel::SubscribeDragFollow(engine::ui::ObservableEventTrigger& trigger) {
    Own(trigger.OnBeginDragAsObservable()
            .Where([this](const PointerEventData&) { return _draggable; })
            .Subscribe([this, &trigger](const PointerEventData& begin) {
                // StartWith supplies the first half of the first pair. With a begin at x 100 and
                // drags at 101 and 104, the steps are 1, which is ignored, and 3, which starts the
                // movement; after that even smaller steps are followed. The moving flag belongs to
                // this one drag, so the next must pass the threshold again.
                Own(trigger.OnDragAsObservable()
                        .Where([this](const PointerEventData&) { return _draggable; })
                        .Select([](const PointerEventData& e) { return e.position; })
                        .StartWith(begin.position)
                        .TakeUntil(trigger.OnEndDragAsObservable())
                        .Pairwise()
                        .Subscribe([this, moving = false](const engine::rx::Pair<glm::vec2>& pair) mutable {
                            const glm::vec2 step = pair.current - pair.previous;
                            // A finger held still jitters by a pixel; the strip starts following only past it.
                            if (!moving && std::abs(step.x) < MoveStartThreshold) return;
                            moving = true;
                            FollowStep(step);
                        }));
            }));
}

void SwipablePanel::SubscribeSnap(engine::ui::ObservableEventTrigger& trigger) {
    Own(trigger.OnEndDragAsObservable()
            .Where([this](const PointerEventData& e) {
                return _draggable && std::abs(e.position.x - e.pressPosition.x) >= MoveStartThreshold;
            })
            .Subscribe([this](const PointerEventData&) {
                // With a width of 1000 and a default x of 0, a strip left at -1300 gives -1.3,
                // rounds to -1 and so snaps to page 1 at x -1000. Pages lie at negative offsets,
                // hence the sign change before the clamp.
                const float pages = (swipeGroup().anchoredPosition().x - _defaultPosition.x) / _canvasSize.width;
                const int nearest = engine::math::RoundToInt(pages);
                _currentIndex = std::clamp(-nearest, 0, _pageCount - 1);
                MoveTo({_defaultPosition.x - _canvasSize.width * static_cast<float>(_currentIndex), _defaultPosition.y},
                       MoveDuration);
            }));
}

void SwipablePanel::FollowStep(glm::vec2 step) {
    engine::ui::RectTransform& group = swipeGroup();
    const glm::vec2 position = group.anchoredPosition() + calcDiffPositionOnCanvas(step);
    // Listeners are told the position even when the step was dropped and the strip stayed where it
    // was.
    group.setAnchoredPosition(position);
    _onMoving.OnNext(position);
}

void SwipablePanel::Slide(int index) {
    // The current index is accepted too and brings a displaced strip back to its page. Because
    // _currentIndex moves on at once, two quick calls of SlideRight from page 0 lead to page 2.
    if (index < 0 || index >= _pageCount) return;
    const float y = swipeGroup().anchoredPosition().y;
    MoveTo({_defaultPosition.x - _canvasSize.width * static_cast<float>(index), y}, MoveDuration);
    _currentIndex = index;
}

void SwipablePanel::MoveTo(glm::vec2 toPos, float duration) {
    // Two live animations would both write the strip's position. MoveTo leaves _currentIndex
    // alone, so the caller has to keep it in step with toPos: the completion callback reports
    // whatever the index is by then.
    _movement.Kill(false);
    _movement = engine::tween::To([this] { return swipeGroup().anchoredPosition(); },
                                  [this](glm::vec2 p) { swipeGroup().setAnchoredPosition(p); }, toPos, duration)
                    .SetEase(engine::tween::Ease::OutCubic)
                    .SetLink(*this)
                    .OnUpdate([this] { _onMoving.OnNext(swipeGroup().anchoredPosition()); })
                    .OnComplete([this] { _onMoveFinished.OnNext(_currentIndex); });
}

glm::vec2 SwipablePanel::calcDiffPositionOnCanvas(glm::vec2 delta) const {
    // Scales by the share of the screen crossed: 10 pixels on a 540 pixel wide screen are 20 units
    // on a canvas 1080 wide.
    float dx = _canvasSize.width * (delta.x / engine::ui::Screen::width());
    const float x = swipeGroup().anchoredPosition().x + dx;
    const float lastPageX = _defaultPosition.x - _canvasSize.width * static_cast<float>(_pageCount - 1);
    // The step is dropped whole, not shortened. With three pages of width 1000 and a default x of
    // 0, the last page is at -2000; a step of -10 from -1995 leaves the strip at -1995.
    if (x < lastPageX || x > _defaultPosition.x) dx = 0.0f;
    return {dx, 0.0f};
}

void SwipablePanel::OnDestroy() {
    // The animation's callbacks use this panel and its subjects, so it is stopped before the
    // subjects complete.
    _movement.Kill(false);
    _onTap.OnCompleted();
    _onMoving.OnCompleted();
    _onMoveFinished.OnCompleted();
}

}  // namespace clackway
