/*
 * Owns a scene's objects in creation order and hands them over when they move to another scene.
 * Work passed in during a build is queued here and run by SceneManager once the build is over;
 * otherwise it runs at once.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Starts at 1 because SceneManager uses id 0 for no scene.
std::uint64_t nextSceneId = 1;
}  // namespace

Scene::Scene(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)), _id(nextSceneId++) {}

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    Scene& target = parent ? parent->gameObject().scene() : *this;
    std::unique_ptr<GameObject> object(new GameObject(target, std::move(name)));
    GameObject& ref = *object;
    target._objects.push_back(std::move(object));
    if (parent) ref.transform().SetParent(parent, false);
    return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& go : _objects)
        if (!go->transform().parent() && !go->_gone) roots.push_back(go.get());
    return roots;
}

void Scene::AfterAwake(std::function<void()> fn) {
    if (!fn) return;
    if (_building) {
        _afterAwake.push_back(std::move(fn));
        return;
    }
    fn();
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    _objects.push_back(std::move(object));
}

// Gives ownership to the caller without destroying the object, or returns null if this scene does
// not hold it. The object's _scene stays unchanged until Adopt sets it.
std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&object](const auto& p) { return p.get() == &object; });
    if (it == _objects.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

}  // namespace engine
