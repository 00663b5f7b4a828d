#pragma once
// Marks the object whose collider picks up keys (the player carries it); a key ignores every other contact.
#include "engine/core/Component.h"

namespace clackway {

class KeyPickerTag : public engine::Component {};

}  // namespace clackway
