#include "engine/tween/TweenRunner.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"

namespace engine::tween {

namespace {
// Marks a stretch in which tween callbacks may run: slots freed meanwhile are reused only after it.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};
}  // namespace

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

TweenRunner& TweenRunner::Current() {
    Engine* engine = Engine::Current();
    if (!engine) throw InvalidOperationError("tweens need a running Engine");
    if (auto* runner = engine->GetSystem<TweenRunner>()) return *runner;
    return engine->AddSystem<TweenRunner>();
}

Tween TweenRunner::Add(std::unique_ptr<TweenValue> value, float duration) {
    if (!(duration >= 0.0f)) throw ArgumentOutOfRangeError("duration", "must be zero or more seconds");
    if (!value) throw ArgumentError("value", "a tween needs a value to animate");
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back(std::make_unique<State>());
        // Freeing a slot later must not allocate (it happens during updates).
        _free.reserve(_slots.size());
        _released.reserve(_slots.size());
    }
    State& s = *_slots[index];
    const std::uint32_t generation = s.generation;
    s = State{};
    s.generation = generation;
    s.value = std::move(value);
    s.duration = duration;
    s.active = true;
    s.playing = true;
    // A tween made by a callback during an update starts with the next one.
    s.bornInPass = _inPass ? _pass : 0;
    return Tween(this, _alive, index, generation);
}

void TweenRunner::OnUpdate() {
    Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenRunner::Update(float deltaTime, float unscaledDeltaTime) {
    {
        DepthGuard guard(_depth);
        const bool outer = !_inPass;
        _inPass = true;
        ++_pass;
        const std::size_t n = _slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            const State& s = *_slots[i];
            if (!s.active || !s.playing || s.bornInPass == _pass) continue;
            Advance(static_cast<std::uint32_t>(i), s.realtime ? unscaledDeltaTime : deltaTime);
        }
        if (outer) _inPass = false;
    }
    FlushReleased();
}

void TweenRunner::Advance(std::uint32_t index, float dt) {
    State& s = *_slots[index];
    if (s.linked && !s.link.get()) {
        Release(index);
        return;
    }
    if (dt < 0.0f) dt = 0.0f;
    if (s.delay > 0.0f) {
        s.delay -= dt;
        if (s.delay > 0.0f) return;
        dt = -s.delay;  // the rest of the frame counts
        s.delay = 0.0f;
    }
    if (!s.started) {
        s.started = true;
        s.value->Start();
    }
    if (s.duration <= 0.0f) {
        if (s.loops >= 0) {
            Finish(index);
            return;
        }
        // An endless zero-length tween ends one cycle per frame.
        ++s.completedLoops;
        if (ApplyAt(index, 1.0f)) CallUpdate(index);
        return;
    }
    s.elapsed += dt;
    while (s.elapsed >= s.duration) {
        if (s.loops >= 0 && s.completedLoops + 1 >= s.loops) {
            Finish(index);
            return;
        }
        s.elapsed -= s.duration;
        ++s.completedLoops;
    }
    if (ApplyAt(index, s.elapsed / s.duration)) CallUpdate(index);
}

bool TweenRunner::ApplyAt(std::uint32_t index, float cycleT) {
    State& s = *_slots[index];
    if (s.linked && !s.link.get()) {
        Release(index);
        return false;
    }
    const bool forward = s.loopType == LoopType::Restart || s.completedLoops % 2 == 0;
    s.value->Apply(Evaluate(s.ease, forward ? cycleT : 1.0f - cycleT));
    return true;
}

void TweenRunner::Finish(std::uint32_t index) {
    DepthGuard guard(_depth);
    State& s = *_slots[index];
    const std::uint32_t generation = s.generation;
    // The end state is the end of the last cycle (the start for a yoyo with an even count); endless: the end.
    s.completedLoops = s.loops > 0 ? s.loops - 1 : 0;
    if (!ApplyAt(index, 1.0f)) return;
    CallUpdate(index);
    if (s.generation != generation) return;  // killed by its update callback
    auto onComplete = std::move(s.onComplete);
    s.onComplete = nullptr;
    // Ended before the callback: inside it the handle is stale and a new tween may be started.
    Release(index);
    if (onComplete) onComplete();
}

void TweenRunner::CallUpdate(std::uint32_t index) {
    State& s = *_slots[index];
    if (!s.onUpdate) return;
    const std::uint32_t generation = s.generation;
    // Moved out while it runs, so that the callback may replace itself.
    auto fn = std::move(s.onUpdate);
    s.onUpdate = nullptr;
    {
        DepthGuard guard(_depth);
        fn();
    }
    if (s.generation == generation && !s.onUpdate) s.onUpdate = std::move(fn);
}

void TweenRunner::Kill(std::uint32_t index, bool complete) {
    State& s = *_slots[index];
    if (!complete) {
        Release(index);
        FlushReleased();
        return;
    }
    {
        DepthGuard guard(_depth);
        if (!s.started && !(s.linked && !s.link.get())) {
            s.started = true;
            s.value->Start();
        }
        Finish(index);
    }
    FlushReleased();
}

void TweenRunner::Release(std::uint32_t index) {
    State& s = *_slots[index];
    if (!s.active) return;
    s.active = false;
    s.playing = false;
    ++s.generation;
    _released.push_back(index);
}

void TweenRunner::FlushReleased() {
    if (_depth > 0) return;
    for (std::uint32_t index : _released) {
        State& s = *_slots[index];
        // Dropped only now: a callback of this tween may have been running.
        s.value.reset();
        s.onComplete = nullptr;
        s.onUpdate = nullptr;
        s.link.Reset();
        _free.push_back(index);
    }
    _released.clear();
}

void TweenRunner::KillAll(bool complete) {
    {
        DepthGuard guard(_depth);
        const std::size_t n = _slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (_slots[i]->active) Kill(static_cast<std::uint32_t>(i), complete);
        }
    }
    FlushReleased();
}

std::size_t TweenRunner::activeCount() const {
    std::size_t n = 0;
    for (const auto& s : _slots) n += s->active ? 1 : 0;
    return n;
}

TweenRunner::State* TweenRunner::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= _slots.size()) return nullptr;
    State* s = _slots[index].get();
    return s->active && s->generation == generation ? s : nullptr;
}

const TweenRunner::State* TweenRunner::Find(std::uint32_t index, std::uint32_t generation) const {
    return const_cast<TweenRunner*>(this)->Find(index, generation);
}

}  // namespace engine::tween
