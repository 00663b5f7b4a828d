/*
 * Creates game objects, keeps their active state in step with the hierarchy, attaches components,
 * finds objects by tag and marks things for destruction. Parent and child links are held by the
 * Transform, so tree walks go through it. Activity is worked out down the tree and stored in
 * _activeInHierarchy, while isDestroyed looks up towards the root. Destroy only marks and queues;
 * the engine runs the last hooks and frees the memory later.
 */
#include "engine/core/GameObject.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
// Shared by all objects and only counted up, so a caller can keep the value of layerChangeCount
// and compare it later to learn whether some layer changed.
std::uint64_t layerChanges = 0;
// Objects marked by Destroy and not yet freed. While there are none nothing is being destroyed, so isDestroyed
// answers without walking up the parents (the renderer asks it of every drawn piece every frame).
std::atomic<int> markedObjects{0};
}  // namespace

GameObject::GameObject(Scene& scene, std::string name) : _name(std::move(name)), _scene(&scene) {
    // Names this object only while its Transform is constructed. The previous value is put back so
    // that a construction already under way keeps its own object.
    GameObject* previous = std::exchange(detail::constructingFor, this);
    auto transform = std::make_unique<Transform>();
    detail::constructingFor = previous;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Only an object marked by Destroy was counted; a descendant that merely went along with its
    // parent leaves the count alone.
    if (_markCounted) markedObjects.fetch_sub(1, std::memory_order_relaxed);
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) throw InvalidOperationError("GameObject::Create needs a running Engine");
    // A child is made in its parent's scene, which need not be the active one.
    Scene& scene = parent ? parent->gameObject().scene() : engine->sceneManager().activeScene();
    return scene.CreateGameObject(std::move(name), parent);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeError("layer", "a layer is 0..31");
    if (_layer != layer) ++layerChanges;
    _layer = layer;
}

std::uint64_t GameObject::layerChangeCount() noexcept {
    return layerChanges;
}

bool GameObject::isDestroyed() const noexcept {
    if (markedObjects.load(std::memory_order_relaxed) == 0) return false;
    for (const GameObject* go = this; go; go = go->parentObject())
        if (go->_destroying) return true;
    return false;
}

// Saves repeated climbs when many objects are asked in a row. live names an object whose chain to
// the root was found unmarked, so the climb stops there: after one child of P answers false, live
// is P, and a sibling checks only itself. The saved value holds only while nothing on that chain
// is marked or moved.
bool GameObject::isDestroyed(const GameObject*& live) const noexcept {
    if (markedObjects.load(std::memory_order_relaxed) == 0) return false;
    for (const GameObject* go = this; go; go = go->parentObject()) {
        if (go == live) break;
        if (go->_destroying) return true;
    }
    live = parentObject();
    if (live == nullptr) live = this;
    return false;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshHierarchyActive();
}

GameObject* GameObject::parentObject() const noexcept {
    Transform* parent = _transform->parent();
    return parent ? &parent->gameObject() : nullptr;
}

std::size_t GameObject::childObjectCount() const noexcept {
    return _transform->children().size();
}

GameObject& GameObject::childObject(std::size_t index) const noexcept {
    return _transform->children()[index]->gameObject();
}

void GameObject::RefreshHierarchyActive() {
    // States first, hooks after: a hook that toggles other objects then sees a consistent hierarchy.
    std::vector<GameObject*> changed;
    // Stops where the effective state stays the same, since everything below depends on it. A
    // child switched off by itself stays inactive when its parent is turned on, so its subtree is
    // not entered.
    auto walk = [&changed](auto& self, GameObject& go) -> void {
        const GameObject* parent = go.parentObject();
        const bool want = go._activeSelf && (!parent || parent->_activeInHierarchy);
        if (want == go._activeInHierarchy) return;
        go._activeInHierarchy = want;
        changed.push_back(&go);
        for (Transform* child : go._transform->children()) self(self, child->gameObject());
    };
    walk(walk, *this);
    RoutineScheduler& routines = _scene->engine().routines();
    for (GameObject* go : changed) {
        if (go->_gone) continue;
        for (std::size_t i = 0; i < go->_components.size(); ++i) {
            Component& c = *go->_components[i];
            // Reads the current state, because a hook run earlier in this loop may have toggled
            // the object again.
            if (!go->_activeInHierarchy) routines.StopOwnedBy(&c);
            c.RefreshState();
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before Register, which asks the component for its object.
    ref._gameObject = this;
    _components.push_back(std::move(component));
    Engine& engine = _scene->engine();
    engine.Register(ref);
    // Inside a BuildScope waking is put off until the outermost scope ends; otherwise the
    // component's state is refreshed at once.
    if (engine._buildDepth > 0) {
        engine.QueueAwake(ref);
    } else {
        ref.RefreshState();
    }
}

GameObject* GameObject::FindTagged(std::string_view tag, std::vector<GameObject*>* all) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    GameObject* first = nullptr;
    // Answers true to stop the walk.
    auto walk = [&first, all, tag](auto& self, GameObject& go) -> bool {
        // Skips the whole subtree: nothing under an inactive object is active, and what is under a
        // marked one goes with it.
        if (!go._activeInHierarchy || go._destroying) return false;
        if (go._tag == tag) {
            if (!first) first = &go;
            if (!all) return true;
            all->push_back(&go);
        }
        for (Transform* child : go._transform->children())
            if (self(self, child->gameObject())) return true;
        return false;
    };
    engine->sceneManager().ForEachScene([&walk, &first, all](Scene& scene) {
        // ForEachScene has no early stop here, so once a single match is enough the remaining
        // scenes return immediately.
        if (scene._unloading || (first && !all)) return;
        // Starts from root objects only, since the walk reaches the others through their parents.
        for (const auto& go : scene._objects)
            if (!go->_transform->parent() && walk(walk, *go)) return;
    });
    return first;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    FindTagged(tag, &found);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindTagged(tag, nullptr);
}

void Destroy(GameObject& object) {
    // A repeated call does nothing, so an object is queued and counted once.
    if (object._destroying || object._gone) return;
    object._destroying = true;
    object._markCounted = true;
    markedObjects.fetch_add(1, std::memory_order_relaxed);
    object.scene().engine().QueueDestroy(object);
}

void Destroy(Component& component) {
    GameObject& go = component.gameObject();
    if (&go.transform() == &component) {
        Log::Error("a Transform cannot be destroyed alone; destroy the GameObject '{}' instead", go.name());
        return;
    }
    if (component._destroying || component._ended) return;
    // This does not silence the component: the per-frame walk checks _ended, so an enabled one
    // still gets its hooks until the queue is flushed.
    component._destroying = true;
    go.scene().engine().QueueDestroy(component);
}

}  // namespace engine
