#pragma once
// Plain records shared by the physics world and the component layer: handles, body and shape settings,
// query hits and contact events. Free of Bullet so that any file can include it.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>

namespace engine::physics {

// A body of a PhysicsWorld: a slot index plus the generation of that slot, so a stale handle reads as invalid.
struct BodyHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live body
    bool isNull() const { return generation == 0; }
    friend bool operator==(BodyHandle, BodyHandle) = default;
};

// How the simulation treats a body.
enum class BodyType : std::int32_t { Static = 0, Kinematic = 1, Dynamic = 2 };

// The shapes colliders are made of.
enum class ShapeType : std::int32_t { Box = 0, Capsule = 1 };

// How a force argument is interpreted; Force and Acceleration act over the whole next fixed step.
enum class ForceMode : std::int32_t { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Whether queries see trigger colliders.
enum class QueryTriggerInteraction : std::int32_t { Ignore = 0, Collide = 1 };

// One collision shape of a body, posed relative to the body's origin. Sizes are final (already scaled).
struct ShapeSettings {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // capsule
    float height = 2.0f;          // capsule, end to end including both caps
    int direction = 1;            // capsule axis: 0 = x, 1 = y, 2 = z
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Everything needed to create a body; the shapes are copied.
struct BodySettings {
    BodyType type = BodyType::Dynamic;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::span<const ShapeSettings> shapes;
    float mass = 1.0f;
    float friction = 0.6f;
    float restitution = 0.0f;
    int layer = 0;
    bool isTrigger = false;       // reports overlaps, never pushes
    bool reportContacts = true;   // produce contact events for this body
    bool continuous = false;      // swept collision for fast bodies
    bool standing = false;        // ignores other standing bodies until its first real contact
    bool settleable = false;      // may be turned static once it has come to rest
    bool enabled = true;          // part of the simulation right away
    std::uint64_t userData = 0;
};

// A world pose.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The result of a ray or shape cast.
struct QueryHit {
    BodyHandle body;
    std::uint64_t userData = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Kinds of contact reports produced by a fixed step.
enum class ContactEventType : std::int32_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };

// One contact report between two bodies; for trigger events `a` is the trigger.
struct ContactEvent {
    ContactEventType type = ContactEventType::CollisionEnter;
    BodyHandle a;
    BodyHandle b;
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // on b, pointing towards a
    glm::vec3 relativeVelocity{0.0f};  // velocity of a minus velocity of b at the start of contact
};

}  // namespace engine::physics
