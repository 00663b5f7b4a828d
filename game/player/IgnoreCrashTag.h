#pragma once
// Marker: the crash detector never reports a contact with a collider whose object carries this.
#include "engine/core/Component.h"

namespace clackway {

class IgnoreCrashTag : public engine::Component {};

}  // namespace clackway
