#pragma once
// A named recipe for a hierarchy of objects (what an editor would have authored); Instantiate builds a copy.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    // Fills the root (named name + "(Clone)"): components, children, references between them.
    std::function<void(GameObject& root)> build;
};

// Builds the prefab under parent (null: a root of the active scene); components wake after the whole build.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Same, placed at the world position and rotation.
GameObject& Instantiate(const Prefab& prefab, glm::vec3 position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
