/*
 * Builds the button caption from the same RewardKeyCount() that the refill uses, so both follow
 * one setting; Inject() must run before Initialize(), which dereferences the config.
 */
#include "game/progression/chest_room/RewardButtonCaption.h"

#include <fmt/format.h>

#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "game/progression/chest_room/ScratchController.h"
#include "game/services/IRemoteConfig.h"

namespace clackway {

void RewardButtonCaption::Inject(engine::di::Container& container) {
    _remoteConfig = &container.Resolve<IRemoteConfig>();
}

void RewardButtonCaption::Initialize() {
    _text.setText(fmt::format("GET+{}", ScratchController::RewardKeyCount(*_remoteConfig)));
}

}  // namespace clackway
