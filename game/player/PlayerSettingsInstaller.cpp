#include "game/player/PlayerSettingsInstaller.h"

#include <memory>

#include "engine/di/Container.h"
#include "game/player/PlayerFacade.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {

void PlayerSettingsInstaller::InstallBindings(engine::di::Container& container) {
    const auto settings = PlayerFacade::Settings::FromJSON(container.Resolve<IRemoteConfig>().playerSettings());
    if (!settings) return;
    // A record of this container's own gives way to the remote one.
    container.Unbind<PlayerFacade::Settings>();
    container.Bind<PlayerFacade::Settings>().FromInstance(std::make_unique<PlayerFacade::Settings>(*settings));
}

}  // namespace clackway
