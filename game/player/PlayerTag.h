#pragma once
// Marks the root object of the player, so that others can find it among the scene's objects.
#include "engine/core/Component.h"

namespace clackway {

class PlayerTag : public engine::Component {};

}  // namespace clackway
