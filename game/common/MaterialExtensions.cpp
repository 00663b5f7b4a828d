/*
 * Compares shader ids, then exact names: "Wood (Instance)" is an instance of "Wood", but "Wood
 * (Instance) (Instance)" is not.
 */
#include "game/common/MaterialExtensions.h"

#include "engine/core/Material.h"

namespace clackway::MaterialExtensions {

bool IsInstanceOf(const engine::Material* self, const engine::Material* other) {
    if (self == nullptr || other == nullptr) return false;
    if (self->shaderId() != other->shaderId()) return false;
    return self->name() == other->name() + " (Instance)";
}

}  // namespace clackway::MaterialExtensions
