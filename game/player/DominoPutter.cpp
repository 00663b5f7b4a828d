/*
 * Put draws a piece and a scaffold from their factories at the same pose, remembers both weakly
 * and adds a subscription that later switches the scaffold off. Inject must run before the first
 * Put, which uses both required factories directly. OnDestroy cancels the subscriptions, then
 * disposes whatever pieces and scaffolds still exist.
 */
#include "game/player/DominoPutter.h"

#include "engine/core/Material.h"
#include "engine/di/Container.h"

namespace clackway {

void DominoPutter::Inject(engine::di::Container& container) {
    _dominoFactory = &container.Resolve<Domino::Factory>();
    _skinFactory = container.TryResolve<DominoSkin::Factory>();
    _scaffoldFactory = &container.Resolve<DominoScaffold::Factory>();
}

Domino& DominoPutter::Put(glm::vec3 position, const glm::quat& rotation, std::shared_ptr<engine::Material> material) {
    Domino& domino = _dominoFactory->Create(position, rotation);
    // Set before the skin changes: a skin container passes its stored material to a custom model
    // only during Change.
    domino.setMaterial(std::move(material));
    // The player steps the skin factory; the piece shows the model the player shows now.
    if (_skinFactory) domino.ChangeSkin(_skinFactory->Create());
    _dominoes.push_back(engine::Weak<Domino>::From(domino));

    DominoScaffold& scaffold = _scaffoldFactory->Create(position, rotation);
    _scaffolds.push_back(engine::Weak<DominoScaffold>::From(scaffold));

    // The scaffold holds the piece until it has rested once and then tips; a piece returned first keeps its
    // scaffold as it is.
    engine::Weak<Domino> piece = engine::Weak<Domino>::From(domino);
    engine::Weak<DominoScaffold> support = engine::Weak<DominoScaffold>::From(scaffold);
    // Toppling is not watched until the first true from IsSleeping, so a piece that tips before it
    // has ever rested does not release its scaffold through this chain. First on both stages
    // limits the release to one.
    _releases.Add(domino.IsSleeping()
                      .Where([](bool sleeping) { return sleeping; })
                      .First()
                      .SelectMany([piece](bool) {
                          Domino* d = piece.get();
                          if (!d) return engine::rx::Observable<bool>::Empty();
                          return d->IsToppling().AsObservable().Where([](bool toppling) { return toppling; }).First();
                      })
                      .TakeUntil(domino.DeactivatedAsObservable())
                      .Subscribe([support](const bool&) {
                          if (DominoScaffold* s = support.get()) s->setEnabled(false);
                      }));
    return domino;
}

void DominoPutter::OnDestroy() {
    // Cancelled first, so nothing the pieces emit while being returned can reach a scaffold.
    _releases.Dispose();
    for (const auto& piece : _dominoes)
        if (Domino* d = piece.get()) d->Dispose();
    for (const auto& support : _scaffolds)
        if (DominoScaffold* s = support.get()) s->Dispose();
    _dominoes.clear();
    _scaffolds.clear();
}

}  // namespace clackway
