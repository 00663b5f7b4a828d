/*
 * Searches depth-first by exact name: roots are walked in the scene's order and an object is
 * tested before its children, so when several share a name the first on that walk wins and the
 * rest are never reached.
 */
#include "game/scenes/SceneBuilding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace clackway::scenes {

namespace {

engine::GameObject* FindBelow(engine::Transform& root, const std::string& name) {
    if (root.gameObject().name() == name) return &root.gameObject();
    for (engine::Transform* child : root.children())
        if (engine::GameObject* found = FindBelow(*child, name)) return found;
    return nullptr;
}

}  // namespace

engine::GameObject* FindObject(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* root : scene.rootObjects())
        if (engine::GameObject* found = FindBelow(root->transform(), name)) return found;
    return nullptr;
}

}  // namespace clackway::scenes
