/*
 * Drives coroutines from one wait to the next. Start puts a record in _records and runs the
 * routine to its first wait; there an awaiter calls Suspend, which notes the leaf handle and the
 * kind of wait, and control falls back to Resume. Each pass walks the records, tests the noted
 * wait against the clock or the signal flag, and resumes those that are due. Stopping only marks a
 * running record, and Compact erases ended ones when no routine is on the stack, so indexes and
 * references hold while routine code starts or stops others.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Ids are unique across schedulers, so a handle kept past its engine never stops another engine's routine.
std::uint64_t nextRoutineId = 1;
// Frame lengths are floats: a wait of 1 s over fifty 0.02f frames must end on the fiftieth.
constexpr double TIME_TOLERANCE = 1e-5;
// The name of the routine's object, for its error lines.
std::string OwnerName(const detail::RoutineRecord& record) {
    return record.owner ? record.owner->name() : std::string("no object");
}
}  // namespace

namespace detail {

void Suspend(RoutineRecord* record, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
             const std::function<bool()>* predicate) {
    if (!record) {
        Log::Error("a routine waited outside a started routine; it will never resume");
        return;
    }
    const FrameClock& clock = record->scheduler->_clock;
    record->leaf = leaf;
    record->wait = kind;
    record->frame = clock.frameCount;
    record->predicate = predicate;
    record->signaled = false;
    // A negative wait counts as zero. RunFramePhase still asks for a later frame, so a wait of 0 s
    // begun in frame 10 ends in frame 11 at the earliest.
    if (seconds < 0.0) seconds = 0.0;
    if (kind == WaitKind::ScaledTime) record->until = clock.time + seconds;
    if (kind == WaitKind::RealTime) record->until = clock.unscaledTime + seconds;
}

void Signal(RoutineRecord* record) {
    if (record) record->signaled = true;
}

}  // namespace detail

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : _clock(clock) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    _records.clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    return Start(std::move(routine), owner, nullptr);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::shared_ptr<void> keepAlive) {
    if (!routine.valid() || routine.done()) return {};
    auto record = std::make_unique<detail::RoutineRecord>();
    record->scheduler = this;
    record->id = nextRoutineId++;
    record->owner = owner;
    record->keepAlive = std::move(keepAlive);
    record->root = std::move(routine);
    record->leaf = record->root.handle();
    // Awaiters read this pointer from the promise, so it must be set before the first resume.
    record->root.handle().promise().record = record.get();
    detail::RoutineRecord& ref = *record;
    // Stored before Resume, so that StopOwnedBy and StopAll can find the routine while it runs.
    // The record is on the heap, so ref stays valid when the vector grows.
    _records.push_back(std::move(record));
    const RoutineHandle handle{ref.id};
    Resume(ref);
    return handle;
}

void RoutineScheduler::Resume(detail::RoutineRecord& record) {
    record.wait = detail::WaitKind::None;
    record.running = true;
    ++_depth;
    record.leaf.resume();
    --_depth;
    record.running = false;
    if (record.root.done()) {
        if (auto error = record.root.handle().promise().error) {
            const std::string owner = OwnerName(record);
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error("a routine of '{}' failed: {}", owner, e.what());
            } catch (...) {
                Log::Error("a routine of '{}' failed with an unknown exception", owner);
            }
        }
        Finish(record);
    } else if (record.stopped) {
        Finish(record);
    }
}

// stopped is set first, so that destructors run by the Reset see an ended routine and do not
// finish it twice. The root goes before keepAlive because its frame may refer to what that holds.
// The record itself stays until Compact.
void RoutineScheduler::Finish(detail::RoutineRecord& record) {
    record.stopped = true;
    record.owner = nullptr;
    record.wait = detail::WaitKind::None;
    record.root.Reset();
    record.keepAlive.reset();
    _dirty = true;
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    detail::RoutineRecord* record = Find(handle);
    if (!record || record->stopped) return false;
    record->stopped = true;
    // A running chain is destroyed once it suspends (Resume checks), never under its own feet.
    if (!record->running) Finish(*record);
    return true;
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    // Unowned records have a null owner, so a null argument would otherwise stop all of them.
    if (!owner) return;
    for (std::size_t i = 0; i < _records.size(); ++i) {
        detail::RoutineRecord& r = *_records[i];
        if (r.owner != owner || r.stopped) continue;
        r.stopped = true;
        if (!r.running) Finish(r);
    }
}

void RoutineScheduler::StopAll() {
    // The size is read afresh each round, so routines started while frames are being destroyed are
    // stopped too.
    for (std::size_t i = 0; i < _records.size(); ++i) {
        detail::RoutineRecord& r = *_records[i];
        if (r.stopped) continue;
        r.stopped = true;
        if (!r.running) Finish(r);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const detail::RoutineRecord* record = Find(handle);
    return record && !record->stopped;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(_records.begin(), _records.end(), [](const auto& r) { return !r->stopped; }));
}

detail::RoutineRecord* RoutineScheduler::Find(RoutineHandle handle) const {
    if (!handle.valid()) return nullptr;
    for (const auto& r : _records)
        if (r->id == handle.id) return r.get();
    return nullptr;
}

bool RoutineScheduler::Check(detail::RoutineRecord& record, bool until) {
    try {
        // WaitUntil passes true and WaitWhile false: a WaitWhile predicate that returns true gives
        // true == false, so the wait goes on.
        return (*record.predicate)() == until;
    } catch (const std::exception& e) {
        Log::Error("a wait condition of a routine of '{}' failed: {}; the routine is stopped", OwnerName(record),
                   e.what());
    } catch (...) {
        Log::Error("a wait condition of a routine of '{}' failed; the routine is stopped", OwnerName(record));
    }
    // Comes after the logging because it clears the owner whose name the error line shows.
    Finish(record);
    return false;
}

void RoutineScheduler::RunFramePhase() {
    using detail::WaitKind;
    // The count is taken once, so a routine started during the pass is left for a later one.
    // Nothing is erased before Compact, which keeps the indexes valid.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineRecord& r = *_records[i];
        if (r.stopped || r.running) continue;
        const bool later = _clock.frameCount > r.frame;
        bool ready = false;
        switch (r.wait) {
            case WaitKind::None:
            case WaitKind::EndOfFrame:
                break;
            case WaitKind::NextFrame:
                ready = later;
                break;
            case WaitKind::ScaledTime:
                // Fifty steps of 0.02f come to about 0.99999998, just short of 1, and the
                // tolerance closes that gap.
                ready = later && _clock.time + TIME_TOLERANCE >= r.until;
                break;
            case WaitKind::RealTime:
                ready = later && _clock.unscaledTime + TIME_TOLERANCE >= r.until;
                break;
            case WaitKind::Until:
                ready = later && Check(r, true);
                break;
            case WaitKind::While:
                ready = later && Check(r, false);
                break;
            case WaitKind::Signal:
                // No frame test here: a signal may end the wait in the same frame it began.
                ready = r.signaled;
                break;
        }
        // The predicate may have stopped this routine, and then leaf refers to a destroyed frame.
        if (ready && !r.stopped) Resume(r);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFramePhase() {
    // Only chains that were waiting when the pass began: one that waits again resumes at the next frame's end.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineRecord& r = *_records[i];
        if (r.stopped || r.running) continue;
        const bool signaled = r.wait == detail::WaitKind::Signal && r.signaled;
        if (r.wait != detail::WaitKind::EndOfFrame && !signaled) continue;
        Resume(r);
    }
    Compact();
}

void RoutineScheduler::RunSignaledPhase() {
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineRecord& r = *_records[i];
        if (r.stopped || r.running || r.wait != detail::WaitKind::Signal || !r.signaled) continue;
        Resume(r);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // A pass may be run from inside a routine while an outer pass still uses its indexes, so
    // erasing is put off and _dirty stays set for the next try.
    if (_depth > 0 || !_dirty) return;
    _dirty = false;
    std::erase_if(_records, [](const auto& r) { return r->stopped && !r->running; });
}

}  // namespace engine
