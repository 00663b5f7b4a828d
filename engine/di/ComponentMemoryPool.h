#pragma once
// A pool of prefab copies: each new item instantiates the prefab once (injected from the container) and hands out
// its component T. Spawned items are activated, despawned ones deactivated. The copies belong to their scene; one
// destroyed with it is skipped, and the pool destroys the copies still alive when it goes.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
#include "engine/di/MemoryPoolBase.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/di/TypeId.h"

namespace engine::di {

class Container;

template <typename T, typename... Args>
class ComponentMemoryPool : public MemoryPoolBase<T, Args...> {
public:
    ComponentMemoryPool(Container& container, Prefab prefab, Transform* parent = nullptr)
        : _container(container), _prefab(std::move(prefab)), _parent(parent) {}

    ~ComponentMemoryPool() override {
        if (Engine::Current() == nullptr) return;
        for (const Weak<GameObject>& root : _roots) {
            GameObject* object = root.get();
            if (object != nullptr && !object->isDestroyed()) Destroy(*object);
        }
    }

    const Prefab& prefab() const noexcept { return _prefab; }

    // Spawns with the world pose set before the copy wakes, so a body on it starts where it stands.
    T& SpawnAt(glm::vec3 position, const glm::quat& rotation, Args... args) {
        return SpawnPosed({position, rotation, Space::World}, args...);
    }
    // As SpawnAt, with the pose relative to the copy's parent.
    T& SpawnLocalAt(glm::vec3 localPosition, const glm::quat& localRotation, Args... args) {
        return SpawnPosed({localPosition, localRotation, Space::Self}, args...);
    }

protected:
    T& NewItem() override {
        GameObject& root = InstantiatePrefab(_container, _prefab, _parent);
        T* item = root.GetComponentInChildren<T>(true);
        if (item == nullptr) {
            Destroy(root);
            throw InvalidOperationError("Prefab '" + _prefab.name + "' has no component '" +
                                        std::string(TypeName<T>()) + "' for its pool");
        }
        root.SetActive(false);
        _roots.push_back(Weak<GameObject>::From(root));
        return *item;
    }

    bool IsAlive(std::size_t index) const override {
        const GameObject* root = _roots[index].get();
        return root != nullptr && !root->isDestroyed();
    }

    void BeforeSpawn(T& item) override {
        if (_pendingPose) {
            Transform& transform = item.transform();
            if (_pendingPose->space == Space::World) {
                transform.SetPositionAndRotation(_pendingPose->position, _pendingPose->rotation);
            } else {
                transform.setLocalPosition(_pendingPose->position);
                transform.setLocalRotation(_pendingPose->rotation);
            }
        }
        RootOf(item).SetActive(true);
    }
    void AfterDespawn(T& item) override { RootOf(item).SetActive(false); }

    Container& container() const noexcept { return _container; }

private:
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        Space space;
    };

    T& SpawnPosed(const Pose& pose, Args... args) {
        _pendingPose = pose;
        // The pose belongs to this spawn only, also when spawning throws.
        struct Clear {
            std::optional<Pose>& pose;
            ~Clear() { pose.reset(); }
        } clear{_pendingPose};
        return this->Spawn(args...);
    }

    GameObject& RootOf(const T& item) const { return *_roots[this->indexOf(item)].get(); }

    Container& _container;
    Prefab _prefab;
    Transform* _parent;
    std::vector<Weak<GameObject>> _roots;
    std::optional<Pose> _pendingPose;
};

}  // namespace engine::di
