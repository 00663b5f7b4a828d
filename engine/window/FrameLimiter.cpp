/*
 * Holds each frame until its time slot has passed and measures how long it really took. EndFrame
 * keeps two marks: the slot's start, from which the next deadline is counted, and the real end,
 * from which lengths are measured.
 */
#include "engine/window/FrameLimiter.h"

#include <algorithm>
#include <thread>

namespace engine::window {

namespace {

constexpr std::int32_t DEFAULT_REFRESH_RATE = 60;

class SteadyClock final : public FrameLimiter::IClock {
public:
    FrameLimiter::Duration Now() override {
        return std::chrono::duration_cast<FrameLimiter::Duration>(std::chrono::steady_clock::now().time_since_epoch());
    }
    void SleepFor(FrameLimiter::Duration duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

std::int32_t FrameLimiter::PacedRate(std::int32_t targetFrameRate, std::int32_t vSyncCount, std::int32_t refreshRate) {
    // A 144 Hz display with a count of 2 gives 72. The floor of 1 matters because a rate of 0
    // would mean unpaced.
    if (vSyncCount > 0) return std::max(1, (refreshRate > 0 ? refreshRate : DEFAULT_REFRESH_RATE) / vSyncCount);
    return targetFrameRate > 0 ? targetFrameRate : 0;
}

FrameLimiter::IClock& FrameLimiter::RealClock() {
    static SteadyClock clock;
    return clock;
}

FrameLimiter::FrameLimiter(IClock& clock) : _clock(clock) {}

FrameLimiter::Duration FrameLimiter::EndFrame(std::int32_t targetFrameRate) {
    Duration now = _clock.Now();
    if (!_started) {
        _started = true;
        _frameStart = now;
        _lastEnd = now;
        return Duration{0};
    }
    if (targetFrameRate > 0) {
        // At 60 frames a second the period is 16,666,666 ns.
        const Duration period = std::chrono::duration_cast<Duration>(std::chrono::seconds(1)) / targetFrameRate;
        const Duration deadline = _frameStart + period;
        if (now < deadline) {
            _clock.SleepFor(deadline - now);
            now = _clock.Now();
        }
        // Within a period of the slot: keep the cadence; later (a stall, a dragged window): start afresh.
        _frameStart = now - deadline < period ? deadline : now;
    } else {
        _frameStart = now;
    }
    // Measured from the real end, so a sleep's overshoot shows in the length though the cadence
    // ignores it.
    const Duration length = now - _lastEnd;
    _lastEnd = now;
    return length;
}

}  // namespace engine::window
