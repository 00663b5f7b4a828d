#pragma once
// Tuning of the continue offer: the countdown, how the game slows while the offer is open, and how many of
// the last-placed dominoes an accepted continue takes back.
#include <cstdint>
#include <string>
#include <utility>

namespace clackway {

class ContinueSettings {
public:
    // How the run loop slows the game while the offer is open.
    class TimeScale {
    public:
        TimeScale() = default;
        TimeScale(float init, float endValue, float duration, std::string ease)
            : _init(init), _endValue(endValue), _duration(duration), _ease(std::move(ease)) {}

        // Game time scale set when the continue scene is loaded.
        float init() const { return _init; }
        // Time scale the run loop tweens toward.
        float endValue() const { return _endValue; }
        // Length of that tween in real seconds.
        float duration() const { return _duration; }
        // Name of the tween's easing curve ("Linear", "OutQuad", ...), resolved by the tween service.
        const std::string& ease() const { return _ease; }

    private:
        float _init = 1.0f;
        float _endValue = 0.0f;
        float _duration = 0.0f;
        std::string _ease = "Linear";
    };

    ContinueSettings() = default;
    ContinueSettings(float limitTimeSec, TimeScale timeScale, std::int32_t backDominoCount)
        : _limitTimeSec(limitTimeSec), _timeScale(std::move(timeScale)), _backDominoCount(backDominoCount) {}

    // Length of the countdown in real seconds.
    float limitTimeSec() const { return _limitTimeSec; }
    const TimeScale& timeScale() const { return _timeScale; }
    // How many last-placed dominoes an accepted continue removes (at most as many as there are).
    std::int32_t BackDominoCount() const { return _backDominoCount; }

private:
    float _limitTimeSec = 0.0f;
    TimeScale _timeScale;
    std::int32_t _backDominoCount = 0;
};

}  // namespace clackway
