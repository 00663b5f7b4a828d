#pragma once
// Process-wide application switches that a front end honours: the target frame rate, vertical sync, multi-touch,
// and the request to quit. Headless runs read them but step frames at their own pace.
#include <cstdint>

namespace engine {

class Application {
public:
    // Frames per second the front end aims for; -1 lets it run as fast as the display allows.
    static std::int32_t targetFrameRate() noexcept;
    static void setTargetFrameRate(std::int32_t fps) noexcept;
    // Frames to wait for the display between frames (0: vertical sync off).
    static std::int32_t vSyncCount() noexcept;
    static void setVSyncCount(std::int32_t count) noexcept;
    // Whether more than one touch at a time reaches the UI.
    static bool multiTouchEnabled() noexcept;
    static void setMultiTouchEnabled(bool enabled) noexcept;

    // Asks the front end to end the application after the current frame.
    static void Quit() noexcept;
    static bool quitRequested() noexcept;
    // Back to the start-up state (tests and a fresh engine).
    static void Reset() noexcept;
};

}  // namespace engine
