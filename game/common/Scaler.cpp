/*
 * Writes one stored factor to all three local axes on each update.
 */
#include "game/common/Scaler.h"

#include "engine/core/Transform.h"

namespace clackway {

void Scaler::Update() {
    transform().setLocalScale(glm::vec3(_scale));
}

}  // namespace clackway
