/*
 * Registers an already built player domino and, for any skin but the default, one shared skin
 * factory made from the resolved skin master; a separate static step switches off collisions for a
 * fixed table of layer pairs.
 */
#include "game/player/PlayerInstaller.h"

#include <memory>

#include "engine/di/Container.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/levels/Layer.h"
#include "game/player/DominoSkin.h"
#include "game/player/PlayerDomino.h"
#include "game/progression/SkinMasterVO.h"

namespace clackway {
namespace {

struct IgnoredPair {
    Layer a;
    Layer b;
};

constexpr IgnoredPair IGNORED_PAIRS[] = {
    {Layer::Player, Layer::Domino}, {Layer::Player, Layer::DominoScaffold},  {Layer::Player, Layer::Line},
    {Layer::Default, Layer::Line},  {Layer::Default, Layer::DominoScaffold},
};

}  // namespace

void PlayerInstaller::InstallBindings(engine::di::Container& container) {
    if (_playerDomino) container.Bind<PlayerDomino>().FromInstance(*_playerDomino);
    // The default skin is recognised by address, so a master with equal contents at another
    // address still gets a factory.
    const SkinMasterVO* master = container.TryResolve<SkinMasterVO>();
    // The default skin is the piece's built-in model: no factory, so nothing is ever swapped in.
    if (!master || master == &SkinMasterVO::Default()) return;
    // The lambda keeps the master's pointer, not a copy, so the master must outlive every call of
    // it.
    container.Bind<DominoSkin::Factory>()
        .FromMethod([master](engine::di::Container& c) { return std::make_unique<DominoSkin::Factory>(c, *master); })
        .AsSingle();
}

void PlayerInstaller::ConfigureLayers(engine::physics::PhysicsSystem& physics) {
    for (const IgnoredPair& pair : IGNORED_PAIRS) physics.IgnoreLayerCollision(pair.a, pair.b);
}

}  // namespace clackway
