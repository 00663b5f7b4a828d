#pragma once
// Marks a camera mounting point for editor views; no behaviour in the game.
#include "engine/core/Component.h"

namespace clackway {

class CameraGizmoDrawer : public engine::Component {};

}  // namespace clackway
