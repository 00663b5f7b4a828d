#pragma once
// Shorthands on components that act on their object: add, get-or-add, presence, deferred destruction of the
// component or of every direct child of its object.
#include "engine/core/GameObject.h"
#include "game/common/SceneObjectExtensions.h"

namespace clackway::ComponentExtensions {

// Adds a T to the component's object.
template <typename T>
T& AddComponent(const engine::Component& component) {
    return component.gameObject().AddComponent<T>();
}

template <typename T>
T& GetOrAddComponent(const engine::Component& component) {
    return SceneObjectExtensions::GetOrAddComponent<T>(component.gameObject());
}

template <typename T>
bool HasComponent(const engine::Component& component) {
    return SceneObjectExtensions::HasComponent<T>(component.gameObject());
}

// Destroys the component at the end of the frame.
inline void Destroy(engine::Component& component) {
    engine::Destroy(component);
}

// Destroys, at the end of the frame, the object of every direct child of the component's transform.
void DestroyAllChildren(const engine::Component& component);

}  // namespace clackway::ComponentExtensions
