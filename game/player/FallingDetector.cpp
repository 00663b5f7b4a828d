/*
 * Casts rays down from the points in order and publishes whether one of them found no ground,
 * keeping the direction to that point. Update does nothing until Initialize has run, while Raycast
 * can also be called directly.
 */
#include "game/player/FallingDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {

void FallingDetector::setMaxDistance(float distance) {
    // clamp would pass NaN through, so it becomes 0 first.
    _maxDistance = std::isnan(distance) ? 0.0f : std::clamp(distance, 0.0f, std::numeric_limits<float>::max());
}

void FallingDetector::Inject(engine::di::Container& container) { _remoteConfig = &container.Resolve<IRemoteConfig>(); }

void FallingDetector::Initialize() { _initialized = true; }

void FallingDetector::Update() {
    if (_initialized) _isAboutToFalling.setValue(Raycast());
}

bool FallingDetector::Raycast() {
    const glm::vec3 origin = transform().position();
    if (_remoteConfig && _remoteConfig->bumper()) {
        _direction = {0.0f, 0.0f, 1.0f};
        return origin.y < BUMPER_FALL_HEIGHT;
    }
    const auto* physics = engine::physics::PhysicsSystem::Current();
    // Leaves out the object's own layer, so colliders on it don't count as ground: layer 3 gives
    // 0xFFFFFFF7.
    const std::uint32_t mask = ~(1u << static_cast<std::uint32_t>(gameObject().layer()));
    for (const engine::Transform* point : _raycastPoints) {
        if (!point) continue;
        const glm::vec3 from = point->position();
        engine::physics::RaycastHit hit;
        if (physics && physics->Raycast(from, {0.0f, -1.0f, 0.0f}, hit, _maxDistance, mask,
                                        engine::physics::QueryTriggerInteraction::Ignore))
            continue;
        const glm::vec3 towards = from - origin;
        // A point exactly at the origin has no direction, and normalizing its zero vector would
        // give NaN.
        _direction = glm::dot(towards, towards) > 0.0f ? glm::normalize(towards) : glm::vec3(0.0f);
        return true;
    }
    _direction = glm::vec3(0.0f);
    return false;
}

}  // namespace clackway
