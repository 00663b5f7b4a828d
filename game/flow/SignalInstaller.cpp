/*
 * Declares the signal types on the bus already bound in the container, then ties LoadLevelSignal
 * to the GameSceneLoader. The bus is resolved at once, so SignalBusInstaller has to run first. The
 * other thirteen signals are only declared here and get no handler from this installer.
 */
#include "game/flow/SignalInstaller.h"

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "game/flow/ContinueSignal.h"
#include "game/flow/FailedRetrySignal.h"
#include "game/flow/GetCoinSignal.h"
#include "game/flow/GetKeySignal.h"
#include "game/flow/GoalSignal.h"
#include "game/flow/LevelClearedSignal.h"
#include "game/flow/LevelFailedSignal.h"
#include "game/flow/LoadLevelSignal.h"
#include "game/flow/PlacedDominoSignal.h"
#include "game/flow/ReadyToToppleSignal.h"
#include "game/flow/RetrySignal.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/StartLevelSignal.h"
#include "game/flow/StartNextLevelSignal.h"
#include "game/flow/StartTopplingSignal.h"

namespace clackway {

void SignalInstaller::InstallBindings(engine::di::Container& container) {
    auto& bus = container.Resolve<engine::di::SignalBus>();
    bus.DeclareSignal<LoadLevelSignal>();
    bus.DeclareSignal<StartLevelSignal>();
    bus.DeclareSignal<PlacedDominoSignal>();
    bus.DeclareSignal<GetCoinSignal>();
    bus.DeclareSignal<GetKeySignal>();
    bus.DeclareSignal<GoalSignal>();
    bus.DeclareSignal<ReadyToToppleSignal>();
    bus.DeclareSignal<StartTopplingSignal>();
    bus.DeclareSignal<LevelClearedSignal>();
    bus.DeclareSignal<LevelFailedSignal>();
    bus.DeclareSignal<StartNextLevelSignal>();
    bus.DeclareSignal<ContinueSignal>();
    bus.DeclareSignal<FailedRetrySignal>();
    bus.DeclareSignal<RetrySignal>();

    // The load outlives the scene that asked for it (it replaces that scene), so the project container keeps it.
    engine::di::Container* project = &container;
    // The handler runs long after this method has returned, so it captures the container's address
    // by value; the container must outlive the binding.
    container.BindSignal<LoadLevelSignal, GameSceneLoader>(
        [project](const LoadLevelSignal& signal, GameSceneLoader& loader) {
            // LoadAsync is lazy, so it is Subscribe that starts the load. The empty handler is
            // enough because nothing here waits for the result.
            project->Own(loader.LoadAsync(signal.level(), signal.coin()).Subscribe([](const engine::rx::Unit&) {}));
        });
}

}  // namespace clackway
