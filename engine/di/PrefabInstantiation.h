#pragma once
// Prefab copies whose Injectable components are injected from a container before they wake.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine::di {

class Container;

// Injects every Injectable component of the object and its descendants (inactive ones too), depth first.
void InjectGameObject(Container& container, GameObject& object);

// Builds the prefab under parent (null: a root of the active scene), injects it, then lets its components wake.
GameObject& InstantiatePrefab(Container& container, const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine::di
