/*
 * Buffers pointer and pause events and applies them later. Down, Move, Up and Pause only append to
 * the queue; Drain swaps the queue out and applies each event before its handler sees it, so the
 * polled positions and pressed flags change only during a drain.
 */
#include "engine/ui/PointerSource.h"

#include "engine/core/Errors.h"

namespace engine::ui {

namespace {
// The id indexes a fixed array. Checking it before queueing lets Apply index without a check of
// its own.
void CheckId(int pointerId) {
    if (pointerId < 0 || pointerId >= PointerSource::MAX_POINTERS) throw ArgumentOutOfRangeError("pointerId");
}
}  // namespace

PointerSource::PointerSource() {
    // Both buffers get the same capacity because Drain swaps them.
    _queue.reserve(16);
    _draining.reserve(16);
}

void PointerSource::Down(glm::vec2 position, int pointerId) {
    Queue(Kind::Down, position, pointerId);
}
void PointerSource::Move(glm::vec2 position, int pointerId) {
    Queue(Kind::Move, position, pointerId);
}
void PointerSource::Up(glm::vec2 position, int pointerId) {
    Queue(Kind::Up, position, pointerId);
}
void PointerSource::Pause(bool paused) {
    // The id 0 is only a filler; Apply reads neither id nor position for these two kinds.
    _queue.push_back(Event{paused ? Kind::Pause : Kind::Resume, 0, {}});
}

glm::vec2 PointerSource::position(int pointerId) const {
    CheckId(pointerId);
    return _pointers[pointerId].position;
}

bool PointerSource::isPressed(int pointerId) const {
    CheckId(pointerId);
    return _pointers[pointerId].pressed;
}

void PointerSource::Queue(Kind kind, glm::vec2 position, int pointerId) {
    CheckId(pointerId);
    _queue.push_back(Event{kind, pointerId, position});
}

void PointerSource::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::Down:
            _pointers[e.pointerId] = {e.position, true};
            break;
        case Kind::Move:
            // Leaves the pressed flag alone, so a held pointer stays held while it moves.
            _pointers[e.pointerId].position = e.position;
            break;
        case Kind::Up:
            _pointers[e.pointerId] = {e.position, false};
            break;
        case Kind::Pause:
            _pause.OnNext(true);
            break;
        case Kind::Resume:
            _pause.OnNext(false);
            break;
    }
}

}  // namespace engine::ui
