#pragma once
// Makes the coins and keys a stage lays out, from the game's coin and key templates, injected like the stage.
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace clackway {

class IStagePickupFactory {
public:
    virtual ~IStagePickupFactory() = default;
    // A coin worth value under parent at the local position, its root tagged "Coin"; null when none can be made.
    virtual engine::GameObject* CreateCoin(engine::Transform& parent, glm::vec3 localPosition, std::int32_t value) = 0;
    // A key under parent at the local position, its root tagged "Key"; null when none can be made.
    virtual engine::GameObject* CreateKey(engine::Transform& parent, glm::vec3 localPosition) = 0;
};

}  // namespace clackway
