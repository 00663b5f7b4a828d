/*
 * Turns by speed times unscaled frame time: -100 over 0.02 s gives -2 degrees.
 */
#include "game/common/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace clackway {

void Rotate::Update() {
    transform().Rotate(_vec, _speed * engine::Time::unscaledDeltaTime(), engine::Space::Self);
}

}  // namespace clackway
