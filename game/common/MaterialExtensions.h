#pragma once
// Tells whether a renderer's material is its own copy of a shared one, as the engine names such copies.
namespace engine {
class Material;
}

namespace clackway::MaterialExtensions {

// False when either is missing or their shaders differ; else whether self is named other's name + " (Instance)".
bool IsInstanceOf(const engine::Material* self, const engine::Material* other);

}  // namespace clackway::MaterialExtensions
