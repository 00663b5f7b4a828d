#pragma once
// Looking up what a scene builder laid out: objects by their stable names (tests and the autoplay driver tap them).
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace clackway::scenes {

// The first object of that name in the scene (any depth, inactive ones too), or null.
engine::GameObject* FindObject(engine::Scene& scene, const std::string& name);

}  // namespace clackway::scenes
