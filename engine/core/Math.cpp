/*
 * Implements rotations, angles, rounding and stepping on floats and GLM types. Angles come in and
 * go out in degrees and are converted to radians only around the trigonometric calls. Degenerate
 * input such as a zero vector, equal ends or a zero length gets a fixed answer before any
 * division, and cosines are clamped before acos so that rounding cannot produce NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <limits>

namespace engine::math {

// The tolerance scales with the larger value: near 1000 it is about 0.001, but 0 and 1e-7 differ
// because it shrinks to 1e-13.
bool Approximately(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

// Compares squared lengths to save a root; the limit equals a distance of 1e-5.
bool VectorEquals(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

bool VectorEquals(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * DEG2RAD, axis / len);
}

glm::quat Euler(glm::vec3 degrees) {
    // Applied to a vector: Z first, then X, then Y.
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

namespace {

// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-8 rounds to exactly 360
// when 360 is added, hence the last check.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d = 0.0f;
    return d;
}

}  // namespace

glm::vec3 ToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; in row/column terms: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z. GLM matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&m](int row, int col) { return m[col][row]; };
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x, y, z;
    // The limit is reached about 0.06 degrees from straight up or down, where cos x is too small
    // for the other two angles to be told apart.
    if (std::fabs(sx) < 0.9999995f) {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y + z or y - z is defined; put it all in y.
        x = sx > 0 ? PI / 2 : -PI / 2;
        // With z taken as 0, R[2][0] is -sin y and R[0][0] is cos y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Up is parallel to forward: any perpendicular will do; keep it stable.
        x = glm::cross(std::fabs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // z and x are perpendicular unit vectors here, so y needs no normalizing.
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-12f || lt < 1e-12f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(from / lf, to / lt);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. Angles under
    // about 0.16 degrees count as 0.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * RAD2DEG;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Comes first so that the division below never sees 0. For 90 degrees apart and a step of 30,
    // slerp gets 1/3.
    if (angle == 0.0f) return to;
    if (maxDegrees <= 0.0f) return from;
    if (maxDegrees >= angle) return to;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

float Angle(glm::vec3 from, glm::vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * RAD2DEG;
}

float SignedAngle2D(glm::vec2 from, glm::vec2 to) {
    if (glm::dot(from, from) < 1e-30f || glm::dot(to, to) < 1e-30f) return 0.0f;
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, glm::dot(from, to)) * RAD2DEG;
}

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    const float unsignedAngle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
float RoundToEven(float value) {
    const float lower = std::floor(value);
    const float diff = value - lower;
    if (diff < 0.5f) return lower;
    if (diff > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int RoundToInt(float value) {
    // Out of int's range (or NaN) the cast is undefined; answer the nearest end (0 for NaN) instead.
    const float rounded = RoundToEven(value);
    if (!(rounded == rounded)) return 0;
    // 2^31 is exact as a float while the largest int is not; -2^31 itself fits, so the lower test
    // is strict.
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Also works with a above b: from 10 to 0, the value 2.5 gives 0.75.
    return Clamp01((value - a) / (b - a));
}

float Repeat(float value, float length) {
    if (length == 0.0f) return 0.0f;
    // floor wraps negatives upwards: -30 with length 360 gives 330. The clamp catches rounding
    // just outside the range.
    return std::clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test matters when maxDistance is negative, where the division would otherwise be by
    // 0.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d / dist * maxDistance;
}

}  // namespace engine::math
