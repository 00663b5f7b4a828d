#pragma once
// The fields of view of a perspective camera in degrees: its vertical one and the horizontal one its aspect gives.
namespace engine {
class Camera;
}

namespace clackway::CameraExtensions {

float GetVerticalFieldOfView(const engine::Camera& camera);
// 2 × atan(tan(vertical / 2) × aspect), in degrees.
float GetHorizontalFieldOfView(const engine::Camera& camera);

}  // namespace clackway::CameraExtensions
