/*
 * Hands trigger and collision reports of the collider's object on to the piece it belongs to, and
 * drops them while no piece is set.
 */
#include "game/player/DominoTag.h"

#include "game/player/Domino.h"

namespace clackway {

void DominoTag::OnTriggerEnter(engine::physics::Collider& other) {
    if (_domino) _domino->OnBodyTriggerEnter(other);
}

void DominoTag::OnTriggerExit(engine::physics::Collider& other) {
    if (_domino) _domino->OnBodyTriggerExit(other);
}

void DominoTag::OnCollisionEnter(const engine::physics::Collision& collision) {
    if (_domino) _domino->OnBodyCollisionEnter(collision);
}

}  // namespace clackway
