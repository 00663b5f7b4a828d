#pragma once
// A Bullet world behind a small handle-based interface: bodies are made from settings records and named by
// generation-checked handles; one Step() is one fixed step made of substeps, followed by its contact reports.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

class PhysicsWorld {
public:
    // World-wide tuning. Deactivation time is process-wide in Bullet: the last world made sets it.
    struct Settings {
        glm::vec3 gravity{0.0f, -9.81f, 0.0f};
        float fixedStep = 0.02f;
        int substeps = 3;
        int solverIterations = 10;
        float deactivationTime = 1.0f;
        float linearSleepThreshold = 0.8f;
        float angularSleepThreshold = 1.0f;
        // A settle-able body counts as at rest while below these speeds; after settleTime it turns static.
        float settleLinearSpeed = 0.05f;
        float settleAngularSpeed = 0.1f;
        float settleTime = 0.3f;
        // A standing body leaves its group when it moves faster than this.
        float standingWakeSpeed = 0.05f;
    };

    explicit PhysicsWorld(const Settings& settings);
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const Settings& settings() const;
    void setGravity(glm::vec3 gravity);

    // Bodies.
    BodyHandle CreateBody(const BodySettings& settings);
    void DestroyBody(BodyHandle body);  // stale handles are ignored
    bool IsValid(BodyHandle body) const;
    std::size_t bodyCount() const;
    std::size_t activeBodyCount() const;  // awake dynamic bodies

    // Enabled bodies take part in the simulation and queries; disabling drops their contacts silently.
    void SetEnabled(BodyHandle body, bool enabled);
    bool IsEnabled(BodyHandle body) const;

    Pose GetPose(BodyHandle body) const;
    // Teleports the body; a kinematic body gets the velocity that reaches the pose over one fixed step.
    void SetPose(BodyHandle body, const Pose& pose);
    void SetShapes(BodyHandle body, std::span<const ShapeSettings> shapes);
    void SetType(BodyHandle body, BodyType type);
    BodyType GetType(BodyHandle body) const;
    void SetMass(BodyHandle body, float mass);
    float GetMass(BodyHandle body) const;
    void SetMaterial(BodyHandle body, float friction, float restitution);
    void SetTrigger(BodyHandle body, bool isTrigger);
    bool IsTrigger(BodyHandle body) const;
    void SetLayer(BodyHandle body, int layer);
    int GetLayer(BodyHandle body) const;
    void SetContinuous(BodyHandle body, bool continuous);
    void SetReportContacts(BodyHandle body, bool report);
    void SetUserData(BodyHandle body, std::uint64_t userData);
    std::uint64_t GetUserData(BodyHandle body) const;
    // Per-axis freedom: 1 moves freely, 0 frozen.
    void SetAxisFactors(BodyHandle body, glm::vec3 linear, glm::vec3 angular);

    glm::vec3 GetLinearVelocity(BodyHandle body) const;
    glm::vec3 GetAngularVelocity(BodyHandle body) const;
    void SetLinearVelocity(BodyHandle body, glm::vec3 velocity);
    void SetAngularVelocity(BodyHandle body, glm::vec3 velocity);
    // Forces wake the body (and un-settle it). Force/Acceleration modes act over the whole next Step().
    void AddForce(BodyHandle body, glm::vec3 force, ForceMode mode);
    void AddForceAtPosition(BodyHandle body, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode);
    void AddTorque(BodyHandle body, glm::vec3 torque, ForceMode mode);

    // Sleeping. A settled body reports asleep; waking it makes it dynamic again.
    void WakeUp(BodyHandle body);
    void Sleep(BodyHandle body);
    bool IsSleeping(BodyHandle body) const;

    // Settling: a settle-able dynamic body that is not (or no longer) standing and has rested for settleTime
    // turns static, so cost follows the moving bodies.
    void SetSettleable(BodyHandle body, bool settleable);
    bool IsSettled(BodyHandle body) const;
    // Standing group: standing bodies ignore each other until something else touches or moves them.
    void SetStanding(BodyHandle body, bool standing);
    bool IsStanding(BodyHandle body) const;

    // Layer collision matrix (32 x 32, symmetric; all layers collide by default).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // One fixed step of settings().fixedStep seconds; fills events().
    void Step();
    // Builds broadphase pairs and grows internal buffers without advancing time (a load-time warm-up).
    void Prewarm();
    const std::vector<ContactEvent>& events() const;
    // Dynamic bodies the last Step() may have moved: awake at its end, or awake at the end of the one before.
    const std::vector<BodyHandle>& movedBodies() const;
    std::uint64_t stepCount() const;

    // Queries (enabled bodies only). `ignore` is skipped, e.g. the caster's own body.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                 QueryTriggerInteraction triggers, QueryHit& hit, BodyHandle ignore = {}) const;
    // Appends every hit, nearest first; returns how many were appended.
    std::size_t RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers, std::vector<QueryHit>& hits) const;
    // Bodies the box already penetrates where it starts are not reported (a touch is): the hit is the first thing
    // the box runs into.
    bool BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation, glm::vec3 direction, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers, QueryHit& hit,
                 BodyHandle ignore = {}) const;
    // Unlike BoxCast, keeps what the sweep finds where it starts: collide-and-slide resolves such overlaps itself.
    bool CapsuleCast(glm::vec3 center, float radius, float height, glm::quat orientation, glm::vec3 direction,
                     float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers, QueryHit& hit,
                     BodyHandle ignore = {}) const;

    // Bodies whose shapes overlap the capsule (triggers excluded); returns how many were appended.
    std::size_t OverlapCapsule(glm::vec3 center, float radius, float height, glm::quat orientation,
                               std::uint32_t layerMask, std::vector<BodyHandle>& out, BodyHandle ignore = {}) const;
    // How far and along which direction to move a capsule out of the bodies it overlaps (zero if none).
    glm::vec3 ComputeCapsulePenetration(glm::vec3 center, float radius, float height, glm::quat orientation,
                                        std::uint32_t layerMask, BodyHandle ignore = {}) const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::physics
