/*
 * Filters the enter and stay callbacks of a trigger volume through Report into one stream, which
 * completes when the component is destroyed.
 */
#include "game/player/CrashDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/levels/Layer.h"
#include "game/player/DominoTag.h"
#include "game/player/IgnoreCrashTag.h"

namespace clackway {

void CrashDetector::Initialize() { _initialized = true; }

void CrashDetector::OnTriggerEnter(engine::physics::Collider& other) { Report(other); }

void CrashDetector::OnTriggerStay(engine::physics::Collider& other) { Report(other); }

void CrashDetector::OnDestroy() { _crash.OnCompleted(); }

void CrashDetector::Report(engine::physics::Collider& other) {
    // Contacts before Initialize are dropped, and so are those of a collider that is not currently
    // a trigger.
    if (!_initialized || !_collider || !_collider->isTrigger()) return;
    const engine::GameObject& object = other.gameObject();
    if (object.layer() == Layer::Player.index() || object.GetComponent<IgnoreCrashTag>()) return;
    const DominoTag* tag = object.GetComponent<DominoTag>();
    // Only the touched object itself is searched for the tag, not its parents.
    _crash.OnNext(tag ? tag->domino() : nullptr);
}

}  // namespace clackway
