#pragma once
// Marks the object whose collider picks up coins (the player carries it); a coin ignores every other contact.
#include "engine/core/Component.h"

namespace clackway {

class CoinPickerTag : public engine::Component {};

}  // namespace clackway
