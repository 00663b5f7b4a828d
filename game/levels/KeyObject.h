#pragma once
// A key lying on the stage, worth one key. The first frame in which a key picker touches its trigger it switches
// the trigger off, plays its "Get" state and fires GetKeySignal.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/di/Injectable.h"
#include "engine/physics/PhysicsListener.h"

namespace engine::physics {
class Collider;
}
namespace engine::di {
class SignalBus;
}

namespace clackway {

class KeyObject : public engine::Component, public engine::di::Injectable, public engine::physics::PhysicsListener {
public:
    // The state played on pick-up, on layer 0, from its start.
    static constexpr int GET_STATE_HASH = engine::anim::Animator::StringToHash("Get");

    // The key's parts (what an editor would wire).
    struct References {
        engine::anim::Animator* animator = nullptr;
        engine::physics::Collider* collider = nullptr;
    };

    void SetReferences(const References& references) { _refs = references; }
    const References& references() const { return _refs; }
    // True once the key has been picked up.
    bool picked() const { return _picked; }

    // Takes the signal bus; pick-ups are reported from then on.
    void Inject(engine::di::Container& container) override;

    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnDisable() override;

private:
    engine::Routine PickUpAtEndOfFrame();
    void PickUp();

    References _refs;
    engine::di::SignalBus* _signalBus = nullptr;
    // A contact of this frame waits for the end of the frame; later contacts of the frame join it.
    bool _pending = false;
    bool _picked = false;
};

}  // namespace clackway
