#pragma once
// A handle to a running tween. Cheap to copy; once the tween has finished or was killed (or its runner is gone)
// the handle is stale: queries answer false and settings do nothing. Setters return the handle for chaining.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {
class Object;
class WaitWhile;
}  // namespace engine

namespace engine::tween {

class TweenRunner;

class Tween {
public:
    // An empty handle (never active).
    Tween() = default;

    Tween& SetEase(Ease ease);
    // loops: number of cycles, -1 for endless; below -1 throws ArgumentOutOfRangeError("loops"); 0 counts as 1.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Seconds before the tween starts (its start value is read then); negative throws ("delay").
    Tween& SetDelay(float seconds);
    // True: advances with unscaled (real) time, so it runs while the game is paused by the time scale.
    Tween& SetUpdate(bool realtime);
    // Kills the tween (without completing) when the object dies.
    Tween& SetLink(const Object& target);
    // Called once when the tween completes (also by Kill(true)); setting replaces the previous callback.
    Tween& OnComplete(std::function<void()> callback);
    // Called after every value written; setting replaces the previous callback.
    Tween& OnUpdate(std::function<void()> callback);

    Tween& Play();
    Tween& Pause();
    // Ends the tween. complete = true first jumps to the end state and fires the completion callback.
    void Kill(bool complete = false);

    // Not finished and not killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;

    // For a routine: co_await tween.WaitForCompletion() waits until the tween is no longer active.
    WaitWhile WaitForCompletion() const;

    friend bool operator==(const Tween& a, const Tween& b) noexcept {
        return a._runner == b._runner && a._index == b._index && a._generation == b._generation;
    }

private:
    friend class TweenRunner;
    Tween(TweenRunner* runner, std::weak_ptr<const bool> runnerAlive, std::uint32_t index, std::uint32_t generation)
        : _runner(runner), _runnerAlive(std::move(runnerAlive)), _index(index), _generation(generation) {}

    TweenRunner* runner() const;

    TweenRunner* _runner = nullptr;
    std::weak_ptr<const bool> _runnerAlive;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine::tween
