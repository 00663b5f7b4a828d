/*
 * Registers the pool and the factory as single instances; the factory resolves that same pool.
 */
#include "game/levels/EffectCoinInstaller.h"

#include <memory>

#include "engine/core/Errors.h"
#include "engine/di/Container.h"
#include "game/levels/EffectCoin.h"

namespace clackway {

EffectCoinInstaller::EffectCoinInstaller(engine::Transform* parent, engine::Prefab effectCoinTemplate, int initialSize)
    : _parent(parent), _template(std::move(effectCoinTemplate)), _initialSize(initialSize) {
    // Fails when the installer is constructed, before any binding exists.
    if (initialSize < 0) throw engine::ArgumentOutOfRangeError("initialSize", "must not be negative");
}

void EffectCoinInstaller::InstallBindings(engine::di::Container& container) {
    using engine::di::Container;
    // The lambda holds copies of the fields, so it does not rely on the installer staying alive.
    // NonLazy has the pool built up front instead of at the first coin.
    container.Bind<EffectCoin::Pool>()
        .FromMethod([parent = _parent, prefab = _template, size = _initialSize](Container& c) {
            auto pool = std::make_unique<EffectCoin::Pool>(c, prefab, parent);
            pool->ExpandBy(size);
            return pool;
        })
        .AsSingle()
        .NonLazy();
    container.Bind<EffectCoin::Factory>()
        .FromMethod([](Container& c) { return std::make_unique<EffectCoin::Factory>(c.Resolve<EffectCoin::Pool>()); })
        .AsSingle();
}

}  // namespace clackway
