#pragma once
// Tells whether the player is about to fall off the stage: downward rays from points around it, the first that
// finds no ground gives the falling direction. In bumper mode the stage edge holds the player, so only a drop far
// below the stage counts.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/ReactiveProperty.h"

namespace clackway {

class IRemoteConfig;

class FallingDetector : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // Below this height a player in bumper mode has left the stage.
    static constexpr float BUMPER_FALL_HEIGHT = -10.0f;

    float maxDistance() const { return _maxDistance; }
    // Clamped to 0..the largest float.
    void setMaxDistance(float distance);
    // Ray origins, tested in order.
    void setRaycastPoints(std::vector<engine::Transform*> points) { _raycastPoints = std::move(points); }
    const std::vector<engine::Transform*>& raycastPoints() const { return _raycastPoints; }

    void Inject(engine::di::Container& container) override;
    void Initialize() override;
    void Update() override;

    // Tests now and sets direction(); true when the player is about to fall.
    bool Raycast();

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsAboutToFalling() const { return _isAboutToFalling.AsReadOnly(); }
    bool isAboutToFalling() const { return _isAboutToFalling.value(); }
    // Towards the first point without ground (not flattened), (0, 0, 0) when all have ground, world forward in
    // bumper mode.
    glm::vec3 direction() const { return _direction; }

private:
    float _maxDistance = 0.0f;
    std::vector<engine::Transform*> _raycastPoints;
    engine::rx::ReactiveProperty<bool> _isAboutToFalling{false};
    glm::vec3 _direction{0.0f};
    const IRemoteConfig* _remoteConfig = nullptr;
    bool _initialized = false;
};

}  // namespace clackway
