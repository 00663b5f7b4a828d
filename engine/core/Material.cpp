/*
 * Looks up named material properties without adding missing ones, and makes renamed copies.
 */
#include "engine/core/Material.h"

namespace engine {

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& property, Color fallback) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? fallback : it->second;
}

// The suffix accumulates: instantiating "A (Instance)" gives "A (Instance) (Instance)".
Material Material::Instantiate() const {
    Material copy = *this;
    copy._name = _name + " (Instance)";
    return copy;
}

}  // namespace engine
