#include "game/scenes/UiSpinner.h"

#include <glm/vec3.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace clackway {

void UiSpinner::Update() {
    // A positive turn about the z axis is counter-clockwise on screen.
    transform().Rotate(glm::vec3(0.0f, 0.0f, 1.0f), -_degreesPerSecond * engine::Time::unscaledDeltaTime());
}

}  // namespace clackway
