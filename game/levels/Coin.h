#pragma once
// A coin lying on the stage. The first frame in which a coin picker touches its trigger it switches the trigger
// off, plays its "Get" state and particles, and fires GetCoinSignal; the account and the counter do the rest.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/di/Injectable.h"
#include "engine/di/PrefabFactory.h"
#include "engine/physics/PhysicsListener.h"

namespace engine {
class MeshRenderer;
}
namespace engine::anim {
class ParticleSystem;
}
namespace engine::physics {
class Collider;
}
namespace engine::di {
class SignalBus;
}

namespace clackway {

class Coin : public engine::Component, public engine::di::Injectable, public engine::physics::PhysicsListener {
public:
    // How a pick-up is shown on the counter.
    enum class Effect : std::int32_t {
        None = 0,    // the counter adds the value at once
        PickUp = 1,  // an effect coin flies to the counter first
    };

    // The state played on pick-up, on layer 0, from its start.
    static constexpr int GET_STATE_HASH = engine::anim::Animator::StringToHash("Get");

    // Copies of the coin template, injected from the factory's container.
    class Factory : public engine::di::PrefabFactory<Coin> {
    public:
        using PrefabFactory::PrefabFactory;
    };

    // The coin's parts (what an editor would wire); the particles may be absent.
    struct References {
        engine::anim::Animator* animator = nullptr;
        engine::physics::Collider* collider = nullptr;
        engine::MeshRenderer* meshRenderer = nullptr;
        engine::anim::ParticleSystem* particles = nullptr;
    };

    void SetReferences(const References& references) { _refs = references; }
    const References& references() const { return _refs; }

    // Coins this pick-up is worth; a negative value is stored as 0.
    std::int32_t value() const { return _value; }
    void setValue(std::int32_t value) { _value = value < 0 ? 0 : value; }
    Effect effect() const { return _effect; }
    void setEffect(Effect effect) { _effect = effect; }
    // True once the coin has been picked up.
    bool picked() const { return _picked; }

    // Takes the signal bus; pick-ups are reported from then on.
    void Inject(engine::di::Container& container) override;
    // Disables the coin's mesh renderer.
    void Hide();

    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnDisable() override;

private:
    engine::Routine PickUpAtEndOfFrame();
    void PickUp();

    References _refs;
    std::int32_t _value = 1;
    Effect _effect = Effect::None;
    engine::di::SignalBus* _signalBus = nullptr;
    // A contact of this frame waits for the end of the frame; later contacts of the frame join it.
    bool _pending = false;
    bool _picked = false;
};

}  // namespace clackway
