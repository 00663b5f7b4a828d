#pragma once
// Turns a stage template into scene objects: floors, walls and bumpers with colliders and renderers, invisible
// line volumes, the stage's own dominoes made from the game's domino template and tagged "Domino", then the coins
// and keys from the pickup factory. Everything is injected from the given container, like any prefab copy.
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::di {
class Container;
}

namespace clackway {

class IStagePickupFactory;
class StageTemplate;

namespace StageBuilder {

// The stage without its pickups as a template named after the stage; the copy's root carries the boxes and dominoes.
engine::Prefab MakePrefab(const StageTemplate& stage, const engine::Prefab& dominoTemplate);

// Builds the stage under parent and lays out its coins and keys (none without a pickup factory). Returns the root.
engine::GameObject& Build(engine::di::Container& container, const StageTemplate& stage, engine::Transform* parent,
                          const engine::Prefab& dominoTemplate, IStagePickupFactory* pickups);

}  // namespace StageBuilder
}  // namespace clackway
