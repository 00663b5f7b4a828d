#pragma once
// The raw pointer feed of one engine: the desktop window and tests push Down/Move/Up at screen positions (pixels,
// y up) and application pause/resume notices; they take effect at the input stage of the next frame, in the order
// given. Readers poll the applied state (the primary pointer is id 0) or watch the pause stream.
#include <cstddef>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine::ui {

class PointerSource {
public:
    static constexpr int MAX_POINTERS = 16;

    enum class Kind : int { Down, Move, Up, Pause, Resume };
    struct Event {
        Kind kind = Kind::Move;
        int pointerId = 0;
        glm::vec2 position{0.0f};
    };

    PointerSource();

    // Queue a pointer event; pointerId outside 0..MAX_POINTERS-1 throws ArgumentOutOfRangeError("pointerId").
    void Down(glm::vec2 position, int pointerId = 0);
    void Move(glm::vec2 position, int pointerId = 0);
    void Up(glm::vec2 position, int pointerId = 0);
    // Queue an application pause (true) or resume (false).
    void Pause(bool paused);

    // The primary pointer's last applied position (kept after release, like a mouse cursor).
    glm::vec2 position() const noexcept { return _pointers[0].position; }
    glm::vec2 position(int pointerId) const;
    // Whether the primary pointer (or the given one) is held down.
    bool isPressed() const noexcept { return _pointers[0].pressed; }
    bool isPressed(int pointerId) const;
    // Application pause (true) and resume (false) notices, as they are applied.
    rx::Observable<bool> ApplicationPauseAsObservable() const { return _pause.AsObservable(); }
    bool hasPending() const noexcept { return !_queue.empty(); }
    // The events queued for the next frame, in order (a recorder reads them before the frame).
    std::span<const Event> pending() const noexcept { return _queue; }

    // Engine side: applies the queued events in order, calling handle(event) after each one is applied. Events
    // queued by the handler wait for the next frame.
    template <typename F>
    void Drain(F&& handle) {
        _draining.swap(_queue);
        for (const Event& e : _draining) {
            Apply(e);
            handle(e);
        }
        _draining.clear();
    }

private:
    struct PointerState {
        glm::vec2 position{0.0f};
        bool pressed = false;
    };
    void Queue(Kind kind, glm::vec2 position, int pointerId);
    void Apply(const Event& e);

    std::vector<Event> _queue;
    std::vector<Event> _draining;
    PointerState _pointers[MAX_POINTERS];
    rx::Subject<bool> _pause;
};

}  // namespace engine::ui
