#pragma once
// Runs the started routines of an Engine: resumes each when its wait is over, in the frame phase (after Update)
// or at the end of the frame, and destroys them when they end or their owner stops them.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;
struct FrameClock;
class RoutineScheduler;

namespace detail {

enum class WaitKind : std::uint8_t { None, NextFrame, ScaledTime, RealTime, EndOfFrame, Until, While, Signal };

// One started chain of routines (the root and whatever it awaits).
struct RoutineRecord {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    Component* owner = nullptr;
    // What the routine's frame refers to (the callable it was made from); declared first so it outlives the frame.
    std::shared_ptr<void> keepAlive;
    Routine root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::int64_t frame = 0;
    const std::function<bool()>* predicate = nullptr;
    bool signaled = false;
    bool running = false;
    bool stopped = false;
};

// Called by awaiters: parks the chain at leaf until the wait is over.
void Suspend(RoutineRecord* record, std::coroutine_handle<> leaf, WaitKind kind, double seconds = 0.0,
             const std::function<bool()>* predicate = nullptr);
// Called by a Signal wait's source: the chain may go on at the next resume pass.
void Signal(RoutineRecord* record);

}  // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; owner (may be null) stops it when destroyed or deactivated.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    // As above; keepAlive is held until the routine's frame is gone (the callable a coroutine lambda came from).
    RoutineHandle Start(Routine routine, Component* owner, std::shared_ptr<void> keepAlive);
    // Stops the routine (its frame is destroyed once it is not running); false if it already ended.
    bool Stop(RoutineHandle handle);
    // Stops every routine the component owns.
    void StopOwnedBy(const Component* owner);
    // Stops everything (engine shutdown).
    void StopAll();
    // True while the routine has not ended nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    // Routines started and not yet ended.
    std::size_t count() const;

    // The engine's frame phase: resumes routines waiting on a frame, game or real time, a predicate or a signal.
    void RunFramePhase();
    // The engine's end of frame: resumes routines waiting for it, and those whose awaited stream has delivered.
    void RunEndOfFramePhase();
    // The last pass of a frame (after scene loads): resumes routines whose awaited stream has delivered since.
    void RunSignaledPhase();

    const FrameClock& clock() const { return _clock; }

private:
    friend void detail::Suspend(detail::RoutineRecord*, std::coroutine_handle<>, detail::WaitKind, double,
                                const std::function<bool()>*);
    void Resume(detail::RoutineRecord& record);
    void Finish(detail::RoutineRecord& record);
    void Compact();
    // Evaluates a WaitUntil (until) or WaitWhile predicate; one that throws stops the routine.
    bool Check(detail::RoutineRecord& record, bool until);
    detail::RoutineRecord* Find(RoutineHandle handle) const;

    const FrameClock& _clock;
    std::vector<std::unique_ptr<detail::RoutineRecord>> _records;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace engine
