#pragma once
// Shorthands on scene objects: get-or-add, presence of a live component, deferred destruction.
#include "engine/core/GameObject.h"

namespace clackway::SceneObjectExtensions {

// The object's live T, or a newly added one.
template <typename T>
T& GetOrAddComponent(engine::GameObject& object) {
    if (T* existing = object.GetComponent<T>()) return *existing;
    return object.AddComponent<T>();
}

// Whether the object has a live (not destroyed) T.
template <typename T>
bool HasComponent(const engine::GameObject& object) {
    return object.GetComponent<T>() != nullptr;
}

// Destroys the object at the end of the frame.
inline void Destroy(engine::GameObject& object) {
    engine::Destroy(object);
}

}  // namespace clackway::SceneObjectExtensions
