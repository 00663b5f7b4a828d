/*
 * Scaffolds are lent out by a pool, and the back pointer set on spawn and cleared on despawn tells
 * Dispose whether there is anything to return.
 */
#include "game/player/DominoScaffold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace clackway {

DominoScaffold& DominoScaffold::Factory::Create(glm::vec3 position, const glm::quat& rotation) {
    return _pool.SpawnAt(position, rotation);
}

void DominoScaffold::Pool::OnSpawned(DominoScaffold& item) {
    item._pool = this;
}

void DominoScaffold::Pool::OnDespawned(DominoScaffold& item) {
    item._pool = nullptr;
}

void DominoScaffold::setEnabled(bool enabled) {
    if (_collider) _collider->setEnabled(enabled);
    _enabled = enabled;
}

void DominoScaffold::Dispose() {
    Pool* pool = _pool;
    if (pool == nullptr || isDestroyed()) return;
    // Switched on before the return, so a scaffold that was already released can hold up its next
    // piece.
    setEnabled(true);
    pool->Despawn(*this);
    transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace clackway
