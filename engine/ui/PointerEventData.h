#pragma once
// What a pointer handler learns about the pointer that caused the event. Positions are screen pixels, y up.
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    // 0 is the primary pointer (the mouse, or the first finger).
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    // Where the pointer went down.
    glm::vec2 pressPosition{0.0f};
    // True between begin drag and end drag.
    bool dragging = false;
    // Still a click if released now (false once a drag moved the press to another handler).
    bool eligibleForClick = false;
    // The object that received the pointer-down (or would receive the click), and the one receiving drags.
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    // The topmost raycast target under the pointer at this event (null over nothing).
    GameObject* pointerCurrentRaycast = nullptr;
};

}  // namespace engine::ui
