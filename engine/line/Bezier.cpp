/*
 * Evaluates cubic Bezier curves from their four weighted points and samples them at even parameter
 * steps, which need not be even distances.
 */
#include "engine/line/Bezier.h"

namespace engine::line {

glm::vec3 CubicBezier(glm::vec3 anchor1, glm::vec3 control1, glm::vec3 anchor2, glm::vec3 control2, float t) {
    const float u = 1.0f - t;
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, which sum to 1.
    return u * u * u * anchor1 + 3.0f * u * u * t * control1 + 3.0f * u * t * t * control2 + t * t * t * anchor2;
}

void MakeCurve(std::span<glm::vec3> points, glm::vec3 anchor1, glm::vec3 control1, glm::vec3 anchor2,
               glm::vec3 control2) {
    if (points.empty()) return;
    // A single point would make the division below 0 / 0.
    if (points.size() == 1) {
        points[0] = anchor1;
        return;
    }
    const auto last = static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = CubicBezier(anchor1, control1, anchor2, control2, static_cast<float>(i) / last);
    // The ends exactly, whatever the rounding of the polynomial.
    points.front() = anchor1;
    points.back() = anchor2;
}

}  // namespace engine::line
