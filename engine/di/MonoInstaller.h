#pragma once
// An installer that lives on a scene object (what an editor would attach next to a SceneContext).
#include "engine/core/Component.h"
#include "engine/di/Installer.h"

namespace engine::di {

class MonoInstaller : public Component, public Installer {};

}  // namespace engine::di
