/*
 * Ties the header's visibility to a debug switch; injection must come first, since Initialize uses
 * the settings it stores.
 */
#include "game/flow/Header.h"

#include "engine/di/Container.h"
#include "game/services/DebugSettings.h"

namespace clackway {

void Header::Inject(engine::di::Container& container) {
    _debugSettings = &container.Resolve<DebugSettings>();
}

void Header::Initialize() {
    Own(_debugSettings->EnableHeaderUI().Subscribe([this](const bool& on) { SetVisible(on); }));
}

}  // namespace clackway
