/*
 * Copies a prefab and fills the copy's Injectable components from a container while an engine
 * build scope is open, which places injection between building and waking.
 */
#include "engine/di/PrefabInstantiation.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/di/Container.h"
#include "engine/di/Injectable.h"

namespace engine::di {

void InjectGameObject(Container& container, GameObject& object) {
    for (Injectable* injectable : object.GetComponentsInChildren<Injectable>(true)) injectable->Inject(container);
}

GameObject& InstantiatePrefab(Container& container, const Prefab& prefab, Transform* parent) {
    Engine* engine = Engine::Current();
    // The scope below needs a current engine, so this check precedes the copy and a failed call
    // creates no object.
    if (engine == nullptr)
        throw InvalidOperationError("Cannot instantiate prefab '" + prefab.name + "' without an engine");
    // Held while injecting so that Awake sees the injected references.
    Engine::BuildScope build(*engine);
    GameObject& object = Instantiate(prefab, parent);
    InjectGameObject(container, object);
    return object;
}

}  // namespace engine::di
