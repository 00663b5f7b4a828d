/*
 * Casts short rays each frame once initialised and publishes whether none of them hit.
 */
#include "game/player/OverlappingDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/levels/Layer.h"

namespace clackway {

void OverlappingDetector::Initialize() { _initialized = true; }

void OverlappingDetector::Update() {
    if (_initialized) _isOverlapping.setValue(!Raycast());
}

bool OverlappingDetector::Raycast() const {
    const auto* physics = engine::physics::PhysicsSystem::Current();
    // Without physics nothing counts as hit, so Update publishes true.
    if (!physics) return false;
    // The inversion leaves every layer but these two hittable; for an own layer of 3 the bit is 1u
    // << 3 = 8.
    const std::uint32_t mask = ~(Layer::Bumper.mask() | (1u << static_cast<std::uint32_t>(gameObject().layer())));
    for (const engine::Transform* check : _checkTransforms) {
        if (!check) continue;
        engine::physics::RaycastHit hit;
        if (physics->Raycast(check->position(), check->forward(), hit, _checkDistance, mask,
                             engine::physics::QueryTriggerInteraction::Ignore))
            return true;
    }
    return false;
}

}  // namespace clackway
