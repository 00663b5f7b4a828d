/*
 * Builds an object hierarchy from a recipe: the root is created first, then the recipe's function,
 * if there is one, fills it, all inside a build scope of the current engine.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace engine {

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) throw InvalidOperationError("Instantiate needs a running Engine");
    Engine::BuildScope build(*engine);
    GameObject& root = GameObject::Create(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(root);
    return root;
}

GameObject& Instantiate(const Prefab& prefab, glm::vec3 position, const glm::quat& rotation, Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) throw InvalidOperationError("Instantiate needs a running Engine");
    // Opened around the inner call too, so the root is placed before this scope ends.
    Engine::BuildScope build(*engine);
    GameObject& root = Instantiate(prefab, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

}  // namespace engine
