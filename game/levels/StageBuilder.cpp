/*
 * Builds a stage in two passes. MakePrefab wraps the boxes and dominoes in a template whose build
 * function fills a root object, and Build instantiates that through the container, then asks the
 * pickup factory for coins and keys under the finished root. The pieces are placed in the root's
 * local space, so the whole stage follows its parent.
 */
#include "game/levels/StageBuilder.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/di/PrefabInstantiation.h"
#include "engine/physics/BoxCollider.h"
#include "game/levels/IStagePickupFactory.h"
#include "game/levels/Layer.h"
#include "game/levels/StageTemplate.h"
#include "game/levels/Tag.h"

namespace clackway::StageBuilder {
namespace {

// Turns about +Y, so 0 keeps +Z as it is and 90 swings +Z onto +X.
glm::quat Heading(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The object is created as a child of root first, so position and angle count from the root, not
// from the world.
engine::GameObject& Place(engine::GameObject& root, std::string name, glm::vec3 position, float rotationY) {
    engine::GameObject& go = engine::GameObject::Create(std::move(name), &root.transform());
    go.transform().setLocalPosition(position);
    go.transform().setLocalRotation(Heading(rotationY));
    return go;
}

// visible: drawn with its material; else only its collider exists.
void AddBoxes(engine::GameObject& root, const std::vector<StageTemplate::Box>& boxes, std::string_view kind,
              std::string_view tag, int layer, bool trigger, bool visible) {
    // Numbers start at 1 and are padded to two digits: index 0 of the floors becomes "Floor01",
    // index 99 becomes "Floor100".
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const StageTemplate::Box& box = boxes[i];
        engine::GameObject& go = Place(root, fmt::format("{}{:02}", kind, i + 1), box.center, box.rotationY);
        go.setTag(std::string(tag));
        go.setLayer(layer);
        if (visible) {
            go.AddComponent<engine::MeshFilter>(box.mesh);
            go.AddComponent<engine::MeshRenderer>(box.material);
        }
        auto& collider = go.AddComponent<engine::physics::BoxCollider>();
        collider.setSize(box.size);
        collider.setMaterial({box.friction, 0.0f});
        collider.setIsTrigger(trigger);
    }
}

}  // namespace

// Nothing is created here; the work happens each time the returned prefab's build function runs on
// a root. The stage is captured by reference, so it has to stay alive as long as the prefab can
// still be built.
engine::Prefab MakePrefab(const StageTemplate& stage, const engine::Prefab& dominoTemplate) {
    // The template is cached by the resources and outlives every copy; the domino template is copied in.
    return engine::Prefab{stage.name, [&stage, dominoTemplate](engine::GameObject& root) {
                              AddBoxes(root, stage.floors, "Floor", "Untagged", Layer::Default, false, true);
                              AddBoxes(root, stage.walls, "Wall", "Untagged", Layer::Default, false, true);
                              AddBoxes(root, stage.bumpers, "Bumper", Tag::Bumper.name(), Layer::Default, false, true);
                              // Line volumes are triggers and get no renderer, unlike the three
                              // solid, drawn kinds above. They also sit on their own layer.
                              AddBoxes(root, stage.lineTriggers, "Line", Tag::Line.name(), Layer::Line, true, false);
                              for (std::size_t i = 0; i < stage.dominoes.size(); ++i) {
                                  const StageTemplate::DominoSpot& spot = stage.dominoes[i];
                                  engine::GameObject& piece = Place(root, fmt::format("StageDomino{:03}", i + 1),
                                                                    spot.position, spot.rotationY);
                                  // The domino template fills the piece that is already placed,
                                  // and the tag is set afterwards so that it replaces one the
                                  // template may have set.
                                  dominoTemplate.build(piece);
                                  piece.setTag(std::string(Tag::Domino.name()));
                              }
                          }};
}

engine::GameObject& Build(engine::di::Container& container, const StageTemplate& stage, engine::Transform* parent,
                          const engine::Prefab& dominoTemplate, IStagePickupFactory* pickups) {
    engine::GameObject& root = engine::di::InstantiatePrefab(container, MakePrefab(stage, dominoTemplate), parent);
    if (pickups == nullptr) {
        // A stage without coins or keys loses nothing when the factory is absent, so it stays
        // quiet in the log.
        if (!stage.coins.empty() || !stage.keys.empty())
            engine::Log::Warning("Stage '{}' lays out {} coins and {} keys but no pickup factory is bound", stage.name,
                                 stage.coins.size(), stage.keys.size());
        return root;
    }
    // The results are ignored, so a pickup the factory declines to make leaves a gap and the rest
    // of the stage still gets laid out.
    for (const auto& coin : stage.coins) pickups->CreateCoin(root.transform(), coin.position, coin.value);
    for (const auto& key : stage.keys) pickups->CreateKey(root.transform(), key.position);
    return root;
}

}  // namespace clackway::StageBuilder
