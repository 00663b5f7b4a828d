#pragma once
// Keys that the game reads besides the pointer: the phone's back key (Escape on desktop). A front end or a test
// presses it between frames; it reads as "down" during the next frame only.
namespace engine {

class Input {
public:
    // Presses the back key; the next frame sees it down.
    static void PressBackKey() noexcept;
    // True during the frame after a press.
    static bool GetBackKeyDown() noexcept;
    // True between a press and the frame that sees it (a recorder reads it before the frame).
    static bool backKeyPressPending() noexcept;
    // Forgets any press (a fresh engine).
    static void Reset() noexcept;
};

}  // namespace engine
