#pragma once
// A small coin on the display that flies to the coin counter. Effect coins come from EffectCoin::Pool through
// EffectCoin::Factory and go back there on Dispose.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/player/NumberedPool.h"

namespace clackway {

class EffectCoin : public engine::Component {
public:
    // Effect coins made from the effect-coin template, named after it plus a running number ("EffectCoin001", ...);
    // taken ones are active, returned ones inactive.
    class Pool : public NumberedPool<EffectCoin> {
    public:
        using NumberedPool::NumberedPool;

    protected:
        void OnSpawned(EffectCoin& item) override;
        void OnDespawned(EffectCoin& item) override;
    };

    // Takes effect coins from the pool.
    class Factory {
    public:
        explicit Factory(Pool& pool) : _pool(pool) {}
        // An effect coin from the pool (a new one when all are out), placed at the world position.
        EffectCoin& Create(glm::vec3 position);
        Pool& pool() const { return _pool; }

    private:
        Pool& _pool;
    };

    // Returns the coin to its pool and puts it back at the origin with no rotation and a local scale of 1; does
    // nothing when it is not out of a pool or has been destroyed.
    void Dispose();

    // The pool the coin was taken from, or null while it is in the pool.
    Pool* pool() const { return _pool; }

private:
    Pool* _pool = nullptr;
};

}  // namespace clackway
