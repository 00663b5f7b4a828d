/*
 * Supplies the general tweens: a getter, a setter and an end value become a TweenValue that is
 * handed to a runner. The overloads taking a runner all pass through Make, and those without one
 * use the current Engine's runner, so they throw when there is none. DelayedCall reuses the same
 * machinery with a value that does nothing.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/TweenValue.h"

namespace engine::tween {

namespace {

// The start is read once and the end is fixed, so later changes to the animated variable are
// overwritten by the next write rather than blended in.
template <typename V>
class GetSetValue final : public TweenValue {
public:
    GetSetValue(std::function<V()> getter, std::function<void(V)> setter, V end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}
    void Start() override { _start = _getter(); }
    void Apply(float k) override {
        // Whole numbers are interpolated as floats and rounded only on writing: from 0 to 10, k =
        // 0.33 gives 3.3 and writes 3. Scaling in int would drop the fraction of k.
        if constexpr (std::is_same_v<V, int>) {
            const float v = static_cast<float>(_start) + static_cast<float>(_end - _start) * k;
            _setter(math::RoundToInt(v));
        } else {
            // k is not clamped, so an overshooting ease passes the end: from 0 to 10, k = 1.1
            // writes 11.
            _setter(_start + (_end - _start) * k);
        }
    }

private:
    std::function<V()> _getter;
    std::function<void(V)> _setter;
    V _start{};
    V _end;
};

// Add refuses a null value, so a tween that only waits still needs an object to carry.
class NothingValue final : public TweenValue {
public:
    void Start() override {}
    void Apply(float) override {}
};

// V is deduced from the std::function types, which a bare lambda would not allow; the overloads of
// To do that conversion first.
template <typename V>
Tween Make(TweenRunner& runner, std::function<V()> getter, std::function<void(V)> setter, V end, float duration) {
    return runner.Add(std::make_unique<GetSetValue<V>>(std::move(getter), std::move(setter), end), duration);
}

}  // namespace

Tween To(TweenRunner& runner, std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float duration) {
    return Make(runner, std::move(getter), std::move(setter), endValue, duration);
}
Tween To(TweenRunner& runner, std::function<int()> getter, std::function<void(int)> setter, int endValue,
         float duration) {
    return Make(runner, std::move(getter), std::move(setter), endValue, duration);
}
Tween To(TweenRunner& runner, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
         glm::vec2 endValue, float duration) {
    return Make(runner, std::move(getter), std::move(setter), endValue, duration);
}
Tween To(TweenRunner& runner, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
         glm::vec3 endValue, float duration) {
    return Make(runner, std::move(getter), std::move(setter), endValue, duration);
}
Tween To(TweenRunner& runner, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
         glm::vec4 endValue, float duration) {
    return Make(runner, std::move(getter), std::move(setter), endValue, duration);
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return To(TweenRunner::Current(), std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    return To(TweenRunner::Current(), std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue, float duration) {
    return To(TweenRunner::Current(), std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue, float duration) {
    return To(TweenRunner::Current(), std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue, float duration) {
    return To(TweenRunner::Current(), std::move(getter), std::move(setter), endValue, duration);
}

// A tween of zero length finishes in the update that uses up its delay: with 0.5 seconds and
// frames of 0.2, the callback runs in the third. Even a zero delay waits for an update instead of
// calling at once. Killing the returned handle cancels the call, and Kill(true) makes it early.
Tween DelayedCall(float delay, std::function<void()> callback) {
    Tween t = TweenRunner::Current().Add(std::make_unique<NothingValue>(), 0.0f);
    t.SetDelay(delay).OnComplete(std::move(callback));
    return t;
}

}  // namespace engine::tween
