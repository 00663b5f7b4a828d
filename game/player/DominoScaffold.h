#pragma once
// The temporary support a placed piece stands on until it starts to topple; its collider is switched off then.
// Scaffolds come from DominoScaffold::Pool and go back there on Dispose.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "game/player/NumberedPool.h"

namespace engine::physics {
class Collider;
}

namespace clackway {

class DominoScaffold : public engine::Component {
public:
    class Pool;

    // Spawns scaffolds from the pool at a world pose.
    class Factory {
    public:
        explicit Factory(Pool& pool) : _pool(pool) {}
        DominoScaffold& Create(glm::vec3 position, const glm::quat& rotation);
        Pool& pool() const { return _pool; }

    private:
        Pool& _pool;
    };

    // Scaffolds made from the scaffold template, named after it plus their creation number.
    class Pool : public NumberedPool<DominoScaffold> {
    public:
        using NumberedPool::NumberedPool;

    protected:
        void OnSpawned(DominoScaffold& item) override;
        void OnDespawned(DominoScaffold& item) override;
    };

    DominoScaffold() = default;
    explicit DominoScaffold(engine::physics::Collider& collider) : _collider(&collider) {}

    void setCollider(engine::physics::Collider* collider) { _collider = collider; }
    engine::physics::Collider* collider() const { return _collider; }

    // Whether the scaffold holds its piece up. Hides the component's own enabled flag: the scaffold component
    // stays enabled, only its collider is switched.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    // Returns the scaffold to its pool (collider on again, pose reset); nothing when not spawned or destroyed.
    void Dispose();
    Pool* pool() const { return _pool; }

private:
    engine::physics::Collider* _collider = nullptr;
    bool _enabled = true;
    Pool* _pool = nullptr;
};

}  // namespace clackway
