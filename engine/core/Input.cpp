#include "engine/core/Input.h"

#include <cstdint>

#include "engine/core/Time.h"

namespace engine {

namespace {

// The frame in which the back key reads as down; frames count from 1, so 0 is none.
std::int64_t& BackDownFrame() {
    static std::int64_t frame = 0;
    return frame;
}

}  // namespace

void Input::PressBackKey() noexcept {
    BackDownFrame() = Time::frameCount() + 1;
}

bool Input::GetBackKeyDown() noexcept {
    return BackDownFrame() != 0 && BackDownFrame() == Time::frameCount();
}

bool Input::backKeyPressPending() noexcept {
    return BackDownFrame() != 0 && BackDownFrame() == Time::frameCount() + 1;
}

void Input::Reset() noexcept {
    BackDownFrame() = 0;
}

}  // namespace engine
