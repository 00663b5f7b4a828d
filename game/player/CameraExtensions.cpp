/*
 * Works out a perspective camera's view angles from its vertical angle and aspect.
 */
#include "game/player/CameraExtensions.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace clackway::CameraExtensions {

float GetVerticalFieldOfView(const engine::Camera& camera) {
    return camera.fieldOfView();
}

float GetHorizontalFieldOfView(const engine::Camera& camera) {
    // At 90 degrees and aspect 2, tan(45°) × 2 gives about 126.87 degrees.
    const float vertical = GetVerticalFieldOfView(camera) * engine::math::DEG2RAD;
    return 2.0f * std::atan(std::tan(vertical / 2.0f) * camera.aspect()) * engine::math::RAD2DEG;
}

}  // namespace clackway::CameraExtensions
