#pragma once
// The game scene's camera rig: follows the player through its TargetFollower while steering, and moves its camera
// to fit a set of objects in view when a run ends (the stage for the goal, the placed dominoes after a crash).
#include <glm/vec3.hpp>
#include <span>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/di/Injectable.h"
#include "engine/render/Plane.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace clackway {

class Domino;
class TargetFollower;

class GameCamera : public engine::Component, public engine::di::Injectable {
public:
    // Durations and the crash-framing offset (a record of the application settings).
    class Settings {
    public:
        Settings() = default;
        Settings(float followDuration, glm::vec3 zoomOutOffset, float zoomOutDuration)
            : _followDuration(followDuration), _zoomOutOffset(zoomOutOffset), _zoomOutDuration(zoomOutDuration) {}

        // Seconds of the rig's glide onto a target.
        float followDuration() const { return _followDuration; }
        // Grows the crash framing's box around every domino by this offset (mirrored in x and z).
        glm::vec3 ZoomOutDistanceOffset() const { return _zoomOutOffset; }
        // Seconds of the camera's glide to a fit position.
        float zoomOutDuration() const { return _zoomOutDuration; }

        bool operator==(const Settings&) const = default;

    private:
        float _followDuration = 0.0f;
        glm::vec3 _zoomOutOffset{0.0f};
        float _zoomOutDuration = 0.0f;
    };

    // The stage framing steps back one unit at a time; a view that can never hold the box (orthographic, or a box with
    // no finite size) stops after this many steps with a warning instead of hanging.
    static constexpr int MAX_FIT_STEPS = 100000;

    // The rig's follower and the perspective camera mounted on the rig.
    GameCamera(TargetFollower& targetFollower, engine::Camera& camera);

    // Takes the settings and initializes.
    void Inject(engine::di::Container& container) override;
    // For a scene built without a container.
    void Construct(const Settings& settings);
    // Remembers the camera's distance from the world origin as the closest crash framing.
    void Initialize();

    engine::Camera& camera() const { return _camera; }
    TargetFollower& targetFollower() const { return _targetFollower; }
    const Settings& settings() const { return _settings; }
    float minDistance() const { return _minDistance; }

    // Follows the target until the subscription is disposed.
    engine::rx::Subscription Follow(engine::Transform& target);
    // Glides the rig onto the target's current position over followDuration; emits once when there.
    engine::rx::Observable<engine::rx::Unit> FollowAsync(engine::Transform& target);
    // On subscription computes the fit position and glides the camera there over zoomOutDuration; emits once when
    // there. Disposing kills the glide where it is.
    engine::rx::Observable<engine::rx::Unit> ZoomOutAsync(std::span<const glm::vec3> positions);
    // The same for the dominoes' positions at subscription (destroyed ones are left out; none: the camera stays).
    engine::rx::Observable<engine::rx::Unit> ZoomOutAsync(std::span<Domino* const> dominoes);

    // The stage framing of the box around the positions.
    glm::vec3 GetFitPosition(std::span<const glm::vec3> positions) const;
    // The stage framing: from above the box's near top edge, stepped back along the view until the box is inside
    // the view (far plane aside), then 10 further back for a box narrow against its depth. Moves the camera only
    // while it computes.
    glm::vec3 GetFitPosition(const engine::Bounds& box) const;
    // Above the middle of the box's near top edge, by its depth over tan of the vertical field of view.
    glm::vec3 GetVerticalFitPosition(const engine::Bounds& box) const;
    // Every corner of the box, in a fixed order, on the inner side of or on every plane.
    static bool TestAllPlanesAABB(std::span<const engine::Plane> planes, const engine::Bounds& box);
    // The crash framing: back along the view from the centre of the box around the dominoes (grown by the
    // offset) far enough to hold its half-diagonal, never closer than minDistance, then 2 further towards -z.
    // Without dominoes: the camera's current position.
    glm::vec3 GetFitPosition(std::span<Domino* const> dominoes) const;

private:
    engine::rx::Observable<engine::rx::Unit> MoveCameraAsync(glm::vec3 target);

    TargetFollower& _targetFollower;
    engine::Camera& _camera;
    Settings _settings;
    float _minDistance = 0.0f;
};

}  // namespace clackway
