/*
 * Lets the camera follow a target and moves it out until a group of points or pieces is in view. A
 * zoom first works out a fit position and then tweens the camera there through MoveCameraAsync.
 * Points are fitted by stepping back until the frustum holds their box, pieces by a direct formula
 * on a sphere around theirs. Both fits use the camera's current rotation, and Construct must run
 * first because it stores the settings and the least distance for the piece fit.
 */
#include "game/player/GameCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/tween/TransformTweens.h"
#include "game/common/TweenPlayExtensions.h"
#include "game/common/Vector3Extensions.h"
#include "game/player/CameraExtensions.h"
#include "game/player/Domino.h"
#include "game/player/TargetFollower.h"

namespace clackway {

using engine::Bounds;
using engine::rx::Observable;
using engine::rx::Observer;
using engine::rx::Subscription;
using engine::rx::Unit;

GameCamera::GameCamera(TargetFollower& targetFollower, engine::Camera& camera)
    : _targetFollower(targetFollower), _camera(camera) {}

void GameCamera::Inject(engine::di::Container& container) {
    Construct(container.Resolve<Settings>());
}

void GameCamera::Construct(const Settings& settings) {
    _settings = settings;
    Initialize();
}

void GameCamera::Initialize() {
    // The camera's distance from the world origin at this moment, so the camera must already stand
    // in its starting place. Later moves don't change the value.
    _minDistance = glm::length(_camera.transform().position());
}

Subscription GameCamera::Follow(engine::Transform& target) {
    return _targetFollower.Follow(target);
}

Observable<Unit> GameCamera::FollowAsync(engine::Transform& target) {
    return _targetFollower.FollowAsync(target, _settings.followDuration());
}

Observable<Unit> GameCamera::MoveCameraAsync(glm::vec3 target) {
    const engine::tween::Tween tween = engine::tween::DOMove(_camera.transform(), target, _settings.zoomOutDuration());
    return TweenPlayExtensions::PlayAsync(tween, false).AsUnit();
}

Observable<Unit> GameCamera::ZoomOutAsync(std::span<const glm::vec3> positions) {
    // The points are copied because the caller's span may be gone by the time someone subscribes.
    // The fit is worked out on subscription, from the camera's pose at that time.
    return Observable<Unit>::Create([self = engine::Weak<GameCamera>::From(*this),
                                     points = std::make_shared<const std::vector<glm::vec3>>(
                                         positions.begin(), positions.end())](Observer<Unit> observer) -> Subscription {
        GameCamera* camera = self.get();
        if (!camera) {
            observer.OnCompleted();
            return Subscription{};
        }
        return camera->MoveCameraAsync(camera->GetFitPosition(*points)).Subscribe(observer);
    });
}

Observable<Unit> GameCamera::ZoomOutAsync(std::span<Domino* const> dominoes) {
    // Weak handles let pieces be destroyed between this call and the subscription; those are left
    // out of the fit. If none remain, the fit answers the camera's current position and the tween
    // goes nowhere.
    auto handles = std::make_shared<std::vector<engine::Weak<Domino>>>();
    handles->reserve(dominoes.size());
    for (Domino* domino : dominoes)
        if (domino) handles->push_back(engine::Weak<Domino>::From(*domino));
    return Observable<Unit>::Create(
        [self = engine::Weak<GameCamera>::From(*this), handles](Observer<Unit> observer) -> Subscription {
            GameCamera* camera = self.get();
            if (!camera) {
                observer.OnCompleted();
                return Subscription{};
            }
            std::vector<Domino*> live;
            live.reserve(handles->size());
            for (const auto& handle : *handles)
                if (Domino* domino = handle.get()) live.push_back(domino);
            return camera->MoveCameraAsync(camera->GetFitPosition(std::span<Domino* const>(live))).Subscribe(observer);
        });
}

glm::vec3 GameCamera::GetFitPosition(std::span<const glm::vec3> positions) const {
    return GetFitPosition(Vector3Extensions::GetBounds(positions));
}

glm::vec3 GameCamera::GetVerticalFitPosition(const Bounds& box) const {
    const glm::vec3 c = box.center;
    const glm::vec3 s = box.size();
    // Starts at the middle of the box's top edge on the low z side and rises until the depth of
    // the box spans the field of view. With centre (0, 0, 0), size (4, 2, 6) and 45 degrees, the
    // edge is (0, 1, -3) and the result (0, 7, -3).
    const glm::vec3 nearTopEdge = c + glm::vec3(0.0f, s.y * 0.5f, -s.z * 0.5f);
    const float f = CameraExtensions::GetVerticalFieldOfView(_camera) * 0.017453292f;
    return nearTopEdge + glm::vec3(0.0f, s.z / std::tan(f), 0.0f);
}

glm::vec3 GameCamera::GetFitPosition(const Bounds& box) const {
    engine::Transform& cameraTransform = _camera.transform();
    // The frustum planes are taken from the camera itself, so the search really moves it, even in
    // this const method. The old position must be put back before returning, or the later tween
    // would start from the wrong place.
    const glm::vec3 remembered = cameraTransform.position();
    glm::vec3 p = GetVerticalFitPosition(box);
    for (int step = 0;; ++step) {
        cameraTransform.setPosition(p);
        const std::array<engine::Plane, 6> planes = engine::GeometryUtility::CalculateFrustumPlanes(_camera);
        // The far plane is left out: a box far away is still in view.
        if (TestAllPlanesAABB(std::span<const engine::Plane>(planes.data(), 5), box)) break;
        // Checked after the view test, so the last position is still tried. On giving up, that
        // position is used as it is.
        if (step == MAX_FIT_STEPS) {
            engine::Log::Warning("GameCamera: no position along the view holds the box after {} steps", step);
            break;
        }
        p -= cameraTransform.forward() * 1.0f;
    }
    glm::vec3 q = p;
    const glm::vec3 size = box.size();
    // A box narrow for its depth gets ten more units of distance: 2 wide and 10 deep gives 0.2.
    // With zero depth the division gives infinity or NaN, the comparison is false and nothing is
    // added.
    if (size.x / size.z < 0.35f) q -= cameraTransform.forward() * 10.0f;
    cameraTransform.setPosition(remembered);
    return q;
}

bool GameCamera::TestAllPlanesAABB(std::span<const engine::Plane> planes, const Bounds& box) {
    const glm::vec3 max = box.max();
    const glm::vec3 min = box.min();
    const glm::vec3 size = box.size();
    // Four corners on the high z face, then four on the low one. Each is tested as a box of no
    // size, so the whole box has to be inside, not just a part of it.
    const std::array<glm::vec3, 8> corners{
        max,
        max - glm::vec3(size.x, 0.0f, 0.0f),
        max - glm::vec3(0.0f, size.y, 0.0f),
        max - glm::vec3(size.x, size.y, 0.0f),
        min,
        min + glm::vec3(size.x, 0.0f, 0.0f),
        min + glm::vec3(0.0f, size.y, 0.0f),
        min + glm::vec3(size.x, size.y, 0.0f),
    };
    for (const glm::vec3& corner : corners)
        if (!engine::GeometryUtility::TestPlanesAABB(planes, Bounds(corner, glm::vec3(0.0f)))) return false;
    return true;
}

glm::vec3 GameCamera::GetFitPosition(std::span<Domino* const> dominoes) const {
    const engine::Transform& cameraTransform = _camera.transform();
    const Domino* first = nullptr;
    for (const Domino* domino : dominoes) {
        if (domino) {
            first = domino;
            break;
        }
    }
    if (!first) return cameraTransform.position();

    const glm::vec3 o = _settings.ZoomOutDistanceOffset();
    Bounds box(first->transform().position(), glm::vec3(0.0f));
    for (const Domino* domino : dominoes) {
        if (!domino) continue;
        const glm::vec3 p = domino->transform().position();
        box.Encapsulate(p);
        // The offset widens the box to both sides in x and z but only upwards in y. A piece at (0,
        // 0, 0) with offset (1, 2, 3) gives a box from (-1, 0, -3) to (1, 2, 3).
        box.Encapsulate(p + glm::vec3(-o.x, o.y, -o.z));
        box.Encapsulate(p + glm::vec3(o.x, o.y, o.z));
    }
    // Half the box's diagonal is the radius of a sphere around it, and dividing by the sine of
    // half the view angle gives the distance at which that sphere just touches the view's edges. A
    // radius of 3 at 60 degrees gives 6, unless the least distance is larger.
    const float r = glm::length(box.center - box.min());
    const float fieldOfView = CameraExtensions::GetVerticalFieldOfView(_camera);
    const float d = std::max(_minDistance, r / std::sin(fieldOfView * 0.5f * 0.017453292f));
    // Backs away from the centre against the view direction, then shifts two more units along
    // world z, whatever the camera's rotation.
    return box.center - cameraTransform.forward() * d + glm::vec3(0.0f, 0.0f, -2.0f);
}

}  // namespace clackway
