#pragma once
// Contact reports for components: a component that also derives from PhysicsListener receives the trigger and
// collision reports of the colliders on its GameObject (and of the colliders attached to its Rigidbody).
namespace engine::physics {

class Collider;
struct Collision;

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // Every fixed step after the enter step while the overlap lasts.
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

}  // namespace engine::physics
