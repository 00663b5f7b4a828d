/*
 * Creates the static pieces of a test stage as game objects with box colliders. Ground, Wall and
 * Bumper share one helper and differ in layer, tag and friction, while GoalVolume builds a trigger
 * on a child object.
 */
#include "tests/support/TestStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "game/levels/Goal.h"
#include "game/levels/Layer.h"
#include "game/levels/Tag.h"
#include "game/player/DominoTemplateSettings.h"

namespace clackway::testing {
namespace {

engine::GameObject& Box(const char* name, glm::vec3 center, glm::vec3 size, int layer, float friction = 0.6f) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.setLayer(layer);
    go.transform().setPosition(center);
    auto& box = go.AddComponent<engine::physics::BoxCollider>();
    box.setSize(size);
    box.setMaterial({friction, 0.0f});
    return go;
}

}  // namespace

engine::GameObject& TestStage::Ground(float x, float z, float width, float depth) {
    // The slab is 1 high and centred at y = -0.5, so its top is -0.5 + 0.5 = 0. Change both
    // numbers together to keep it there.
    return Box("Ground", {x, -0.5f, z}, {width, 1.0f, depth}, Layer::Default,
               DominoTemplateSettings::Load(engine::resources::Resources::Instance()).groundFriction);
}

engine::GameObject& TestStage::Wall(glm::vec3 center, glm::vec3 size) {
    return Box("Wall", center, size, Layer::Default);
}

engine::GameObject& TestStage::Bumper(glm::vec3 center, glm::vec3 size) {
    engine::GameObject& go = Box("Bumper", center, size, Layer::Bumper);
    // A bumper needs the tag as well as the layer that Box sets.
    go.setTag(Tag::Bumper);
    return go;
}

Goal& TestStage::GoalVolume(glm::vec3 center, glm::vec3 size) {
    engine::GameObject& go = engine::GameObject::Create("Goal");
    go.transform().setPosition(center);
    engine::GameObject& triggerObject = engine::GameObject::Create("Trigger", &go.transform());
    auto& trigger = triggerObject.AddComponent<engine::physics::BoxCollider>();
    trigger.setIsTrigger(true);
    trigger.setSize(size);
    auto& goal = go.AddComponent<Goal>();
    // The collider sits on the child, so the goal has to be told which one is its trigger.
    goal.Setup(trigger);
    return goal;
}

}  // namespace clackway::testing
