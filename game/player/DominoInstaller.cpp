/*
 * Registers one pool and one factory for pieces, and the same pair for scaffolds, as single
 * instances. Each factory resolves its pool from the container, so everything spawned through it
 * shares that pool. The pools are built without waiting for a request, while the factories are
 * made when first resolved.
 */
#include "game/player/DominoInstaller.h"

#include <memory>

#include "engine/core/Errors.h"
#include "engine/di/Container.h"
#include "game/player/Domino.h"
#include "game/player/DominoScaffold.h"

namespace clackway {

DominoInstaller::DominoInstaller(engine::Transform* dominoParent, engine::Prefab dominoTemplate,
                                 engine::Transform* scaffoldParent, engine::Prefab scaffoldTemplate, int initialSize)
    : _dominoParent(dominoParent),
      _dominoTemplate(std::move(dominoTemplate)),
      _scaffoldParent(scaffoldParent),
      _scaffoldTemplate(std::move(scaffoldTemplate)),
      _initialSize(initialSize) {
    // Rejected at construction, before any binding exists; zero is accepted and leaves the pools
    // to start empty.
    if (initialSize < 0) throw engine::ArgumentOutOfRangeError("initialSize", "must not be negative");
}

void DominoInstaller::InstallBindings(engine::di::Container& container) {
    using engine::di::Container;
    // The lambda captures its own copies of parent, template and size, so building the pool does
    // not depend on this installer.
    container.Bind<Domino::Pool>()
        .FromMethod([parent = _dominoParent, prefab = _dominoTemplate, size = _initialSize](Container& c) {
            auto pool = std::make_unique<Domino::Pool>(c, prefab, parent);
            pool->ExpandBy(size);
            return pool;
        })
        .AsSingle()
        .NonLazy();
    container.Bind<Domino::Factory>()
        .FromMethod([](Container& c) { return std::make_unique<Domino::Factory>(c.Resolve<Domino::Pool>()); })
        .AsSingle();
    // Scaffolds use the same initial size as pieces, but their own parent and template.
    container.Bind<DominoScaffold::Pool>()
        .FromMethod([parent = _scaffoldParent, prefab = _scaffoldTemplate, size = _initialSize](Container& c) {
            auto pool = std::make_unique<DominoScaffold::Pool>(c, prefab, parent);
            pool->ExpandBy(size);
            return pool;
        })
        .AsSingle()
        .NonLazy();
    container.Bind<DominoScaffold::Factory>()
        .FromMethod(
            [](Container& c) { return std::make_unique<DominoScaffold::Factory>(c.Resolve<DominoScaffold::Pool>()); })
        .AsSingle();
}

}  // namespace clackway
