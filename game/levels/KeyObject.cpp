/*
 * Turns a picker's contact into one pick-up, delayed to the end of the frame. Two flags guard it:
 * one covers the wait and is cleared on disable, the other is permanent.
 */
#include "game/levels/KeyObject.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Waits.h"
#include "game/flow/GetKeySignal.h"
#include "game/levels/KeyPickerTag.h"

namespace clackway {

void KeyObject::Inject(engine::di::Container& container) {
    _signalBus = &container.Resolve<engine::di::SignalBus>();
}

void KeyObject::OnTriggerEnter(engine::physics::Collider& other) {
    // Contacts before Inject are dropped, which lets PickUp use the bus unchecked.
    if (!_signalBus || _picked || _pending) return;
    if (other.gameObject().GetComponent<KeyPickerTag>() == nullptr) return;
    _pending = true;
    StartRoutine(PickUpAtEndOfFrame());
}

void KeyObject::OnDisable() {
    // The waiting routine stopped with the object: the next contact starts a new one.
    _pending = false;
}

engine::Routine KeyObject::PickUpAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    PickUp();
}

void KeyObject::PickUp() {
    _pending = false;
    if (_picked) return;
    // Set before the signal fires, so subscribers already see the key as picked and a contact they
    // cause is ignored.
    _picked = true;
    if (_refs.collider) _refs.collider->setEnabled(false);
    if (_refs.animator) _refs.animator->Play(GET_STATE_HASH, 0, 0.0f);
    _signalBus->Fire(GetKeySignal(*this));
}

}  // namespace clackway
