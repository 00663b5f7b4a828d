#pragma once
// Math helpers with the engine's conventions: left-handed, y up, +z forward; angles in degrees;
// Euler angles applied Z, then X, then Y and read back each in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Bounds.h"

namespace engine::math {

using engine::Bounds;

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

// |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
bool Approximately(float a, float b);
// The squared length of the difference is below 1e-10.
bool VectorEquals(glm::vec3 a, glm::vec3 b);
bool VectorEquals(glm::vec2 a, glm::vec2 b);

// Rotation by the Euler angles in degrees: Z first, then X, then Y.
glm::quat Euler(glm::vec3 degrees);
inline glm::quat Euler(float x, float y, float z) {
    return Euler(glm::vec3(x, y, z));
}
// The Euler angles (degrees, each in 0..360) that Euler() turns back into q.
glm::vec3 ToEuler(const glm::quat& q);
// Rotation of the given degrees about the axis (need not be normalized).
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// Turns +z onto forward with y towards up; identity for a zero vector.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0));
// The shortest rotation turning direction from onto direction to.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);
// Angle between two rotations in degrees (0..180).
float Angle(const glm::quat& a, const glm::quat& b);
// Turns from towards to by at most maxDegrees, never past to.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Unsigned angle between two vectors in degrees (0..180); 0 if either is zero.
float Angle(glm::vec3 from, glm::vec3 to);
// Angle from one 2D vector to another in degrees, counter-clockwise positive, in -180..180.
float SignedAngle2D(glm::vec2 from, glm::vec2 to);
// Angle from one vector to another about the axis, in degrees, -180..180.
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);

// Nearest integer value, a half going to the even neighbour.
float RoundToEven(float value);
// RoundToEven as an int; beyond int's range the nearest end, NaN gives 0.
int RoundToInt(float value);

inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// a + (b - a) * t with t clamped to 0..1.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Where value lies between a and b (0..1, clamped); 0 when a == b.
float InverseLerp(float a, float b, float value);
// value wrapped into 0..length.
float Repeat(float value, float length);
// Shortest difference between two angles in degrees (-180..180].
float DeltaAngle(float current, float target);
// Moves current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);

}  // namespace engine::math
