/*
 * Connects the scene's existing objects and its templates to the container. The input, player and
 * evaluator references are dereferenced during installation, so SetReferences must have supplied
 * them before InstallBindings runs. The steering input and the goal are bound through methods that
 * build them from the container they are given.
 */
#include "game/flow/GameSceneInstaller.h"

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/PrefabInstantiation.h"
#include "game/flow/GameSignalInstaller.h"
#include "game/levels/Coin.h"
#include "game/levels/Evaluator.h"
#include "game/levels/Goal.h"
#include "game/player/IObservableInput.h"
#include "game/player/ObservableCanvasInput.h"
#include "game/player/ObservableFloatingStartPositionInput.h"
#include "game/player/PlayerFacade.h"

namespace clackway {

namespace {

// The floating-start input over the scene's raw input, with the player settings in force (a remote override, bound
// by the player-settings installer, wins over the asset's record).
void InstallObservableFloatingStartPositionInput(engine::di::Container& container) {
    container.Bind<ObservableFloatingStartPositionInput>()
        .FromMethod([](engine::di::Container& c) {
            // The raw input and the settings are resolved inside the method rather than at
            // installation, so the values come from the bindings in force when the object is made.
            engine::di::Container& sub = c.CreateSubContainer();
            IObservableInput& input = sub.Resolve<IObservableInput>();
            const auto& settings = sub.Resolve<PlayerFacade::Settings>();
            return std::make_unique<ObservableFloatingStartPositionInput>(
                input, settings.maxInputDistanceBetweenStartAndCurrent());
        })
        .AsCached();
}

}  // namespace

void GameSceneInstaller::InstallBindings(engine::di::Container& container) {
    container.Bind<IObservableInput>().FromInstance(*_refs.input);
    InstallObservableFloatingStartPositionInput(container);
    container.Bind<PlayerFacade>().FromInstance(*_refs.player);
    container.Bind<Coin::Factory>().FromInstance(
        std::make_unique<Coin::Factory>(container, _refs.coinTemplate, _refs.coinParent));
    // Local copies let the method below carry its own template and parent instead of reaching back
    // into this installer.
    engine::Prefab goalTemplate = _refs.goalTemplate;
    engine::Transform* goalParent = _refs.goalParent;
    container.Bind<Goal>()
        .FromMethod([goalTemplate, goalParent](engine::di::Container& c) -> Goal& {
            engine::GameObject& copy = engine::di::InstantiatePrefab(c, goalTemplate, goalParent);
            // The result is dereferenced unchecked, so the goal template must carry a Goal on the
            // object that instantiation returns.
            return *copy.GetComponent<Goal>();
        })
        .AsCached();
    container.Bind<Evaluator>().FromInstance(*_refs.evaluator);
    GameSignalInstaller().InstallBindings(container);
}

}  // namespace clackway
