#pragma once
// Cubic Bezier curves for lines: one point at a parameter, or a whole run of evenly spaced samples.
#include <glm/vec3.hpp>
#include <span>

namespace engine::line {

// The point at t (0 at anchor1, 1 at anchor2) of the curve leaving anchor1 toward control1 and arriving at
// anchor2 from control2.
glm::vec3 CubicBezier(glm::vec3 anchor1, glm::vec3 control1, glm::vec3 anchor2, glm::vec3 control2, float t);

// Overwrites every element of `points` with the curve sampled at evenly spaced parameters from 0 to 1 (the first
// is anchor1, the last anchor2); a single element gets anchor1.
void MakeCurve(std::span<glm::vec3> points, glm::vec3 anchor1, glm::vec3 control1, glm::vec3 anchor2,
               glm::vec3 control2);

}  // namespace engine::line
