#pragma once
// A thing in a scene: a name, a tag, a layer, an active flag, a Transform and the components attached to it.
// Objects are made by a Scene (or GameObject::Create, Instantiate) and owned by it; Destroy takes effect at the end
// of the frame, so loops walking objects or components are never broken by it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new object in the active scene of the running engine, or under parent (in its scene).
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    const std::string& name() const noexcept { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // "Untagged" by default.
    const std::string& tag() const noexcept { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return _tag == tag; }
    int layer() const noexcept { return _layer; }
    // 0..31, else ArgumentOutOfRangeError("layer").
    void setLayer(int layer);
    // Layer changes of all objects so far, so a system can tell that some layer changed without a walk over all.
    static std::uint64_t layerChangeCount() noexcept;

    bool activeSelf() const noexcept { return _activeSelf; }
    // Active itself and all its ancestors.
    bool activeInHierarchy() const noexcept { return _activeInHierarchy; }
    // Activating or deactivating calls OnEnable/OnDisable down the hierarchy (deactivation stops routines).
    void SetActive(bool active);
    // True from Destroy() on (of this object or an ancestor); the object exists until the end of the frame.
    bool isDestroyed() const noexcept;
    // isDestroyed for walks over many objects that share parents, while nothing is destroyed: `live` is an
    // object already found not destroyed (or null), where the walk up stops; a no answer sets it to this object's
    // parent, so the next sibling stops there at once.
    bool isDestroyed(const GameObject*& live) const noexcept;

    Transform& transform() const noexcept { return *_transform; }
    Scene& scene() const noexcept { return *_scene; }

    // Constructs T(args...) on this object; Awake/OnEnable run at once if the object is active (after the
    // builder, inside a prefab or scene build).
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    // The first component of type T that is not destroyed, or null.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // On this object or its descendants, depth first (only active objects unless includeInactive).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // On this object or its ancestors, nearest first (only active objects unless includeInactive).
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    int componentCount() const noexcept { return static_cast<int>(_components.size()); }
    Component& GetComponentAt(int index) const { return *_components.at(static_cast<std::size_t>(index)); }

    // Active, not destroyed objects of the loaded scenes with the tag, in hierarchy order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // The first of them, or null.
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Re-evaluates activeInHierarchy for this subtree and runs the components' hooks where it changed.
    void RefreshHierarchyActive();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    // The first match depth first, without building a list (callers may search every frame).
    template <typename T>
    T* FirstInChildren(bool includeInactive) const;
    // Walks the loaded scenes in hierarchy order: fills all if given, else stops at the first match.
    static GameObject* FindTagged(std::string_view tag, std::vector<GameObject*>* all);
    // Hierarchy walks for the templates below (which cannot see Transform).
    GameObject* parentObject() const noexcept;
    std::size_t childObjectCount() const noexcept;
    GameObject& childObject(std::size_t index) const noexcept;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _gone = false;
    // Counted among the objects marked by Destroy (until freed).
    bool _markCounted = false;
    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys the object with its children and components at the end of this frame.
void Destroy(GameObject& object);
// Destroys the component at the end of this frame (a Transform cannot be destroyed alone).
void Destroy(Component& component);
inline void Destroy(GameObject* object) {
    if (object) Destroy(*object);
}
inline void Destroy(Component* component) {
    if (component) Destroy(*component);
}

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject has exactly one Transform");
    GameObject* previous = std::exchange(detail::constructingFor, this);
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        detail::constructingFor = previous;
        throw;
    }
    detail::constructingFor = previous;
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (!c->_destroying)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components) {
        if (c->_destroying) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (std::size_t i = 0; i < childObjectCount(); ++i) childObject(i).CollectInChildren(out, includeInactive);
}

template <typename T>
T* GameObject::FirstInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (std::size_t i = 0; i < childObjectCount(); ++i)
        if (T* found = childObject(i).FirstInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FirstInChildren<T>(includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->parentObject()) {
        if (!includeInactive && !go->_activeInHierarchy) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine

#include "engine/core/Transform.h"
