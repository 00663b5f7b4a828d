/*
 * Links a coin to its pool while it is out, so that Dispose knows where to return it.
 */
#include "game/levels/EffectCoin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace clackway {

void EffectCoin::Pool::OnSpawned(EffectCoin& item) {
    item._pool = this;
}

void EffectCoin::Pool::OnDespawned(EffectCoin& item) {
    item._pool = nullptr;
}

EffectCoin& EffectCoin::Factory::Create(glm::vec3 position) {
    return _pool.SpawnAt(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void EffectCoin::Dispose() {
    // OnDespawned clears the pool, so a second Dispose stops here.
    if (_pool == nullptr || isDestroyed()) return;
    _pool->Despawn(*this);
    engine::Transform& t = transform();
    t.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.setLocalScale(glm::vec3(1.0f));
}

}  // namespace clackway
