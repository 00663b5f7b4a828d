#pragma once
// Paces the real-time loop to the application's target frame rate with vertical sync off: after each frame it
// sleeps until the frame's slot has passed. Deadlines advance by whole periods so that the sleeps' overshoot does
// not lower the average rate; a frame that ran late restarts the cadence instead of hurrying to catch up.
#include <chrono>
#include <cstdint>

namespace engine::window {

class FrameLimiter {
public:
    using Duration = std::chrono::nanoseconds;

    // The time source and the sleep; the real one reads the steady clock, tests inject their own.
    class IClock {
    public:
        virtual ~IClock() = default;
        // A monotonic time.
        virtual Duration Now() = 0;
        virtual void SleepFor(Duration duration) = 0;
    };

    // The frames a second to pace at, from the application's switches: with vertical sync asked for (vSyncCount
    // frames of the display per frame) the display's refresh rate divided by it, which the limiter stands in for
    // since the context never waits for the display; otherwise the target frame rate (0 or less: unpaced). An
    // unknown refresh rate (0 or less) counts as 60.
    static std::int32_t PacedRate(std::int32_t targetFrameRate, std::int32_t vSyncCount, std::int32_t refreshRate);

    // The steady clock and std::this_thread::sleep_for.
    static IClock& RealClock();

    explicit FrameLimiter(IClock& clock = RealClock());

    // Ends a frame: sleeps until 1/targetFrameRate after the previous frame's end (no sleep when the rate is 0 or
    // negative: as fast as possible). Answers the real length of the frame that ended, sleep included; zero for
    // the first call.
    Duration EndFrame(std::int32_t targetFrameRate);

private:
    IClock& _clock;
    bool _started = false;
    // When the previous frame ended (its slot's start for a frame that kept to the cadence).
    Duration _frameStart{0};
    // Where the previous call really returned, for the frame lengths it answers.
    Duration _lastEnd{0};
};

}  // namespace engine::window
