/*
 * Binds one shared SignalBus, which must be there before SignalInstaller resolves it.
 */
#include "game/flow/SignalBusInstaller.h"

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace clackway {

void SignalBusInstaller::InstallBindings(engine::di::Container& container) {
    container.Bind<engine::di::SignalBus>().AsSingle();
}

}  // namespace clackway
