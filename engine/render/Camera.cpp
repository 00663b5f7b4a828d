/*
 * Maps points between world, viewport and screen space using the object's pose and the projection
 * settings. Matrices are built anew on each call, so a changed setting or Transform needs no
 * invalidation. Viewport space is the hub: screen conversions only scale by the pixel size. The
 * way back to the world inverts the projection by hand in ViewportToCameraPoint, so that method
 * and projectionMatrix must change together.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

Camera* Camera::main() {
    // Searched again on each call; a disabled camera is passed over and the search goes on.
    for (GameObject* object : GameObject::FindGameObjectsWithTag(MAIN_CAMERA_TAG))
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

void Camera::setFieldOfView(float degrees) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(degrees > 0.0f && degrees < 180.0f))
        throw ArgumentOutOfRangeError("fieldOfView", "must lie between 0 and 180 degrees");
    _fieldOfView = degrees;
}

void Camera::setOrthographicSize(float size) {
    if (!(size > 0.0f)) throw ArgumentOutOfRangeError("orthographicSize", "must be positive");
    _orthographicSize = size;
}

float Camera::aspect() const noexcept {
    // The casts avoid integer division: 1080 by 1920 gives 0.5625, not 0.
    return _aspect ? *_aspect : static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight);
}

void Camera::setAspect(float aspect) {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) throw ArgumentOutOfRangeError("aspect", "must be positive");
    _aspect = aspect;
}

void Camera::setPixelSize(int width, int height) {
    // Both sizes are checked before either is stored, so a throw leaves the old size whole.
    if (width <= 0) throw ArgumentOutOfRangeError("width", "must be positive");
    if (height <= 0) throw ArgumentOutOfRangeError("height", "must be positive");
    _pixelWidth = width;
    _pixelHeight = height;
}

glm::mat4 Camera::projectionMatrix() const {
    if (_orthographic) {
        const float h = _orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, _near, _far);
    }
    return glm::perspectiveLH_NO(_fieldOfView * math::DEG2RAD, aspect(), _near, _far);
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of translate-then-rotate, in reverse order; the conjugate undoes the rotation
    // only while the quaternion has unit length.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::worldToProjectionMatrix() const {
    return projectionMatrix() * worldToCameraMatrix();
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    // View space is kept as its own step because the returned z is the view distance, not the clip
    // depth.
    const glm::vec3 view = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
    const glm::vec4 clip = projectionMatrix() * glm::vec4(view, 1.0f);
    // A point in the camera's own plane has no projection; keep the division finite.
    float w = clip.w;
    // The sign of w is kept, so a point just behind the camera stays on the mirrored side.
    if (std::abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToCameraPoint(glm::vec3 viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f, ndcY = viewport.y * 2.0f - 1.0f;
    float halfHeight = _orthographicSize;
    // In perspective the half height grows with depth: at 60 degrees and z = 10 it is about 5.77,
    // so viewport y = 0.75 gives view y of about 2.89.
    if (!_orthographic) halfHeight = viewport.z * std::tan(_fieldOfView * math::DEG2RAD * 0.5f);
    return {ndcX * halfHeight * aspect(), ndcY * halfHeight, viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(ViewportToCameraPoint(viewport), 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    return {screen.x / static_cast<float>(_pixelWidth), screen.y / static_cast<float>(_pixelHeight), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    return {viewport.x * static_cast<float>(_pixelWidth), viewport.y * static_cast<float>(_pixelHeight), viewport.z};
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint(glm::vec3(viewport, _near));
    if (_orthographic) return Ray(onNear, transform().forward());
    // Needs a near distance other than zero, or both points coincide and no direction is left.
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

}  // namespace engine
