#pragma once
// The physics of one Engine: owns the world, keeps colliders and bodies in step with their Transforms, steps the
// world in each fixed step and delivers its contact reports to PhysicsListener components. Also answers queries.
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Engine;
}

namespace engine::physics {

class Collider;
class Rigidbody;

class PhysicsSystem final : public EngineSystem {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;

    explicit PhysicsSystem(const PhysicsWorld::Settings& settings = {});
    ~PhysicsSystem() override;

    // The system of the running Engine (null when none was added).
    static PhysicsSystem* Current();
    // Adds a system to the engine, or returns the one it already has.
    static PhysicsSystem& Install(Engine& engine, const PhysicsWorld::Settings& settings = {});

    PhysicsWorld& world() { return _world; }
    const PhysicsWorld& world() const { return _world; }

    void OnFixedStep(float fixedDeltaTime) override;
    // Builds pending bodies and warms the world up, so the first played frame pays no one-time costs.
    void Prewarm();

    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = 1e6f,
                 std::uint32_t layerMask = ALL_LAYERS,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
    // Fills `hits` (cleared first, capacity kept), nearest first.
    std::size_t RaycastAll(glm::vec3 origin, glm::vec3 direction, std::vector<RaycastHit>& hits,
                           float maxDistance = 1e6f, std::uint32_t layerMask = ALL_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
    // Colliders the box already penetrates where it starts are not reported.
    bool BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction, RaycastHit& hit,
                 glm::quat orientation = glm::quat(1, 0, 0, 0), float maxDistance = 1e6f,
                 std::uint32_t layerMask = ALL_LAYERS,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true) {
        _world.IgnoreLayerCollision(layer1, layer2, ignore);
    }
    bool GetIgnoreLayerCollision(int layer1, int layer2) const {
        return _world.GetIgnoreLayerCollision(layer1, layer2);
    }

    // Engine side: registration by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void BuildBody(Rigidbody& body);
    void BuildBody(Collider& collider);
    Collider* ColliderOf(std::uint64_t userData) const;
    // A registered body turned kinematic or dynamic: kinematic ones follow their Transform every step.
    void KinematicChanged(Rigidbody& body);

private:
    void PushPoses();
    void PullPoses();
    void Dispatch();
    bool FillHit(const QueryHit& in, RaycastHit& out) const;
    void SetOwner(BodyHandle handle, Rigidbody* body);

    PhysicsWorld _world;
    std::vector<Collider*> _colliders;  // colliders with a body of their own
    std::vector<Rigidbody*> _rigidbodies;
    // What PushPoses looks at each step: the Transforms written since the last step (of dynamic bodies and
    // static colliders), and the bodies that follow their Transform's world pose (kinematic bodies, colliders
    // moving on their own body). A trail of pieces at rest costs it nothing.
    PoseWatch _bodyPoses;
    PoseWatch _colliderPoses;
    std::vector<Rigidbody*> _kinematicBodies;
    std::vector<Collider*> _movingColliders;
    std::uint64_t _layerChangesSeen = 0;
    std::vector<Rigidbody*> _owners;  // by body index: the Rigidbody whose body it is
    std::vector<Rigidbody*> _pendingBodies;
    std::vector<Collider*> _pendingColliders;
    mutable std::vector<QueryHit> _queryScratch;
    std::vector<ShapeSettings> _shapeScratch;
    std::vector<Collider*> _colliderScratch;
};

}  // namespace engine::physics
