#include "game/flow/TutorialGroup.h"

#include "engine/di/Container.h"
#include "game/services/DebugSettings.h"

namespace clackway {

void TutorialGroup::Inject(engine::di::Container& container) {
    _debugSettings = &container.Resolve<DebugSettings>();
}

void TutorialGroup::Initialize() {
    Own(_debugSettings->EnableGuideUI().Subscribe([this](const bool& on) { Toggle(on); }));
}

void TutorialGroup::Toggle(bool flag) {
    // Without the settings (never injected) the switch stands at its default, on.
    const bool guideOn = !_debugSettings || _debugSettings->enableGuideUI();
    SetVisible(flag && guideOn);
}

}  // namespace clackway
