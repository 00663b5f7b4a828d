#pragma once
// Makes injected copies of a prefab on request and hands out their component T (a factory of scene objects).
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/di/TypeId.h"

namespace engine::di {

class Container;

template <typename T>
class PrefabFactory {
public:
    PrefabFactory(Container& container, Prefab prefab, Transform* parent = nullptr)
        : _container(container), _prefab(std::move(prefab)), _parent(parent) {}
    virtual ~PrefabFactory() = default;

    // A new copy under the factory's parent; the copy belongs to its scene.
    virtual T& Create() { return CreateUnder(_parent); }
    T& CreateUnder(Transform* parent) {
        GameObject& root = InstantiatePrefab(_container, _prefab, parent);
        T* component = root.GetComponentInChildren<T>(true);
        if (component == nullptr) {
            Destroy(root);
            throw InvalidOperationError("Prefab '" + _prefab.name + "' has no component '" +
                                        std::string(TypeName<T>()) + "'");
        }
        return *component;
    }

    const Prefab& prefab() const noexcept { return _prefab; }

private:
    Container& _container;
    Prefab _prefab;
    Transform* _parent;
};

}  // namespace engine::di
