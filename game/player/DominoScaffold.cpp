#include "game/player/DominoScaffold.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/common/StringExtensions.h"

namespace clackway {

DominoScaffold& DominoScaffold::Factory::Create(glm::vec3 position, const glm::quat& rotation) {
    return _pool.SpawnAt(position, rotation);
}

DominoScaffold::Pool::Pool(engine::di::Container& container, engine::Prefab prefab, engine::Transform* parent)
    : ComponentMemoryPool<DominoScaffold>(container, std::move(prefab), parent) {}

DominoScaffold& DominoScaffold::Pool::SpawnAt(glm::vec3 position, const glm::quat& rotation) {
    _hasPose = true;
    _nextPosition = position;
    _nextRotation = rotation;
    DominoScaffold* spawned = nullptr;
    try {
        spawned = &Spawn();
    } catch (...) {
        _hasPose = false;
        throw;
    }
    _hasPose = false;
    return *spawned;
}

void DominoScaffold::Pool::BeforeSpawn(DominoScaffold& item) {
    if (_hasPose) item.transform().SetPositionAndRotation(_nextPosition, _nextRotation);
    ComponentMemoryPool<DominoScaffold>::BeforeSpawn(item);
}

void DominoScaffold::Pool::OnCreated(DominoScaffold& item) {
    engine::GameObject& object = item.gameObject();
    object.setName(StringExtensions::TrimEnd(object.name(), "(Clone)") + fmt::format("{:03}", ++_count));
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
    setEnabled(true);
    pool->Despawn(*this);
    transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace clackway
