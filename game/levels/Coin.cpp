/*
 * Turns trigger contacts into one pick-up: a contact starts a routine that waits for the end of
 * the frame, and PickUp then reports the coin. _pending covers the wait and _picked is final, so
 * repeated contacts yield one signal.
 */
#include "game/levels/Coin.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Waits.h"
#include "game/flow/GetCoinSignal.h"
#include "game/levels/CoinPickerTag.h"

namespace clackway {

void Coin::Inject(engine::di::Container& container) {
    _signalBus = &container.Resolve<engine::di::SignalBus>();
}

void Coin::Hide() {
    if (_refs.meshRenderer) _refs.meshRenderer->setEnabled(false);
}

void Coin::OnTriggerEnter(engine::physics::Collider& other) {
    // Contacts before injection are ignored, because PickUp uses the bus unchecked.
    if (!_signalBus || _picked || _pending) return;
    if (other.gameObject().GetComponent<CoinPickerTag>() == nullptr) return;
    _pending = true;
    StartRoutine(PickUpAtEndOfFrame());
}

void Coin::OnDisable() {
    // The waiting routine stopped with the object: the next contact starts a new one.
    _pending = false;
}

engine::Routine Coin::PickUpAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    PickUp();
}

void Coin::PickUp() {
    _pending = false;
    if (_picked) return;
    _picked = true;
    if (_refs.collider) _refs.collider->setEnabled(false);
    if (_refs.animator) _refs.animator->Play(GET_STATE_HASH, 0, 0.0f);
    if (_refs.particles) _refs.particles->Play();
    // Fired last, so handlers find the coin already marked as picked; they read its value from the
    // coin itself.
    _signalBus->Fire(GetCoinSignal(*this));
}

}  // namespace clackway
