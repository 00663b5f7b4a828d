#pragma once
// Marks the object that groups a path's authored segments (editor tooling); it has no behaviour.
#include "engine/core/Component.h"

namespace clackway {

class Segments final : public engine::Component {};

}  // namespace clackway
