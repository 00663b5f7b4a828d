#pragma once
// Reports the player's contacts: every trigger enter and stay of its contact volume with something that is not the
// player itself and does not carry IgnoreCrashTag, as the touched domino or, for anything else, null.
#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/rx/Subject.h"

namespace engine::physics {
class Collider;
}

namespace clackway {

class Domino;

// Sits on the object of its trigger collider, whose contact reports it receives.
class CrashDetector : public engine::Component, public engine::physics::PhysicsListener, public engine::di::IInitializable {
public:
    void setCollider(engine::physics::Collider* collider) { _collider = collider; }
    engine::physics::Collider* collider() const { return _collider; }

    void Initialize() override;

    // One report per contact per physics step; null stands for a contact with something that is not a domino.
    engine::rx::Observable<Domino*> CrashAsObservable() const { return _crash.AsObservable(); }

    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerStay(engine::physics::Collider& other) override;
    void OnDestroy() override;

private:
    void Report(engine::physics::Collider& other);

    engine::physics::Collider* _collider = nullptr;
    engine::rx::Subject<Domino*> _crash;
    bool _initialized = false;
};

}  // namespace clackway
