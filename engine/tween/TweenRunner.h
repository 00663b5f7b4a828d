#pragma once
// Owns and advances every tween of an Engine, once per frame after the components' Update. Tween storage is
// pooled: finished tweens' slots are reused and updating allocates nothing. Tests may own a runner and call Update.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Weak.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine::tween {

class TweenRunner final : public EngineSystem {
public:
    // Tweens start with this ease unless told otherwise.
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;

    TweenRunner();
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // The running Engine's runner, added to it on first use; throws InvalidOperationError without an Engine.
    static TweenRunner& Current();

    // Starts a tween of the value over duration seconds (negative throws ArgumentOutOfRangeError("duration")).
    Tween Add(std::unique_ptr<TweenValue> value, float duration);

    // Advances every playing tween by the scaled or (for real-time tweens) unscaled seconds.
    void Update(float deltaTime, float unscaledDeltaTime);
    void OnUpdate() override;

    // Kills every tween (complete = true: each jumps to its end and fires its completion first).
    void KillAll(bool complete = false);
    // Tweens that are active (finished and killed ones excluded).
    std::size_t activeCount() const;

private:
    friend class Tween;

    struct State {
        std::unique_ptr<TweenValue> value;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        Weak<const Object> link;
        float duration = 0.0f;
        float elapsed = 0.0f;  // within the current cycle
        float delay = 0.0f;    // left before the start
        int loops = 1;
        int completedLoops = 0;
        std::uint64_t bornInPass = 0;
        std::uint32_t generation = 1;
        Ease ease = DEFAULT_EASE;
        LoopType loopType = LoopType::Restart;
        bool active = false;
        bool playing = false;
        bool started = false;
        bool realtime = false;
        bool linked = false;
        bool finishing = false;  // completion callback running
    };

    State* Find(std::uint32_t index, std::uint32_t generation);
    const State* Find(std::uint32_t index, std::uint32_t generation) const;
    void Kill(std::uint32_t index, bool complete);
    void Advance(std::uint32_t index, float dt);
    // Writes the value at the cycle position; false if the linked target died (the tween is then killed).
    bool ApplyAt(std::uint32_t index, float cycleT);
    // Writes the end state, ends the tween and fires its completion.
    void Finish(std::uint32_t index);
    void Release(std::uint32_t index);
    void FlushReleased();
    void CallUpdate(std::uint32_t index);

    // Slots live behind pointers so that callbacks may add tweens (growing the list) while a slot is in use.
    std::vector<std::unique_ptr<State>> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _released;  // freed while a callback may run; reused after
    std::uint64_t _pass = 0;
    int _depth = 0;
    bool _inPass = false;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace engine::tween
