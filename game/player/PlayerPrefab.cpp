/*
 * Assembles the player's object tree in code from a layout record and hands back raw pointers to
 * its parts. The root comes first, then the body under it, then the detectors under the body, so
 * that they move and turn with it. Small helpers make the child objects, the sets of probe points
 * and the skin's pair of objects. The facade is added early but gets its references last, when
 * every component they name exists.
 */
#include "game/player/PlayerPrefab.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/levels/CoinPickerTag.h"
#include "game/levels/KeyPickerTag.h"
#include "game/levels/Layer.h"
#include "game/player/CrashDetector.h"
#include "game/player/DominoPutter.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/FallingDetector.h"
#include "game/player/GoalDetector.h"
#include "game/player/OverlappingDetector.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDomino.h"
#include "game/player/PlayerFacade.h"
#include "game/player/PlayerTag.h"
#include "game/player/PlayerTemplateSettings.h"

namespace clackway::PlayerPrefab {
namespace {

using engine::GameObject;
using engine::Transform;

// The position is relative to the parent, so a child of the body takes on the body's place and
// heading without any further sum.
GameObject& Child(const char* name, Transform& parent, glm::vec3 localPosition, int layer) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().setLocalPosition(localPosition);
    go.setLayer(layer);
    return go;
}

// Each point becomes an object of its own, in the order of the list; all share one name, so only
// their place in the result tells them apart. They copy the parent's layer, which must therefore
// be set before this is called. An empty list gives an empty result.
std::vector<Transform*> Points(const char* name, Transform& parent, const std::vector<glm::vec3>& points) {
    std::vector<Transform*> out;
    for (const glm::vec3& p : points) out.push_back(&Child(name, parent, p, parent.gameObject().layer()).transform());
    return out;
}

// The container takes the default skin in its constructor, so the inner object and its DominoSkin
// are made first. The container sits one level above the default skin.
DominoSkinContainer& SkinContainer(Transform& parent, int layer) {
    GameObject& skinObject = Child("Skin", parent, glm::vec3(0.0f), layer);
    GameObject& defaultSkin = Child("DefaultSkin", skinObject.transform(), glm::vec3(0.0f), layer);
    auto& skin = defaultSkin.AddComponent<DominoSkin>();
    return skinObject.AddComponent<DominoSkinContainer>(skin);
}

}  // namespace

// The start position and heading go to the body, not to the root, so both are relative to the root
// and whatever it hangs under.
Parts Build(const PlayerTemplateSettings& layout, glm::vec3 start, float headingDegrees, Transform* parent) {
    Parts parts;
    GameObject& root = GameObject::Create("Player", parent);
    root.setLayer(Layer::Player);
    root.AddComponent<PlayerTag>();
    parts.root = &root;
    parts.facade = &root.AddComponent<PlayerFacade>();
    parts.putter = &root.AddComponent<DominoPutter>();

    // The body carries the heading and the player domino, so the domino's local rotation is the heading.
    GameObject& bodyObject = Child("PlayerDomino", root.transform(), start, Layer::Player);
    bodyObject.transform().setLocalRotation(engine::math::Euler(0.0f, headingDegrees, 0.0f));
    parts.body = &bodyObject.AddComponent<engine::physics::CharacterController>();
    parts.body->setRadius(layout.bodyRadius);
    parts.body->setHeight(layout.bodyHeight);
    parts.body->setSkinWidth(layout.bodySkinWidth);
    // Lifts the volume by half its height so that its foot rests at the body's origin: a height of
    // 1.0 gives a centre at 0.5. The height is read back from the controller, so it has to be set
    // first.
    parts.body->setCenter({0.0f, parts.body->height() * 0.5f, 0.0f});
    parts.body->setGravity({0.0f, layout.bodyGravity, 0.0f});
    // The body's collider is what touches coins and keys on the stage.
    bodyObject.AddComponent<CoinPickerTag>();
    bodyObject.AddComponent<KeyPickerTag>();
    parts.controller = &bodyObject.AddComponent<PlayerController>();
    parts.controller->setCharacterController(parts.body);
    // Only its size is read (the footprint of the placement cast): it takes no part in the simulation.
    auto& footprint = bodyObject.AddComponent<engine::physics::BoxCollider>();
    footprint.setSize(layout.pieceSize);
    footprint.setEnabled(false);
    parts.playerDomino = &bodyObject.AddComponent<PlayerDomino>();
    PlayerDomino::References dominoRefs;
    dominoRefs.boxCollider = &footprint;
    dominoRefs.skinContainer = &SkinContainer(bodyObject.transform(), Layer::Player);
    // The centre point's height is a layout value of its own, not derived from the piece: the
    // record's defaults put it at 0.5, the middle of a piece 1.0 high, and a change of the piece's
    // height must be matched there by hand.
    dominoRefs.center =
        &Child("Center", bodyObject.transform(), {0.0f, layout.centerHeight, 0.0f}, Layer::Player).transform();
    parts.playerDomino->SetReferences(dominoRefs);

    GameObject& fallingObject = Child("FallingDetector", bodyObject.transform(), glm::vec3(0.0f), Layer::Player);
    parts.fallingDetector = &fallingObject.AddComponent<FallingDetector>();
    parts.fallingDetector->setMaxDistance(layout.fallingMaxDistance);
    // The detector's object sits at the body's origin without a turn of its own, so the layout's
    // points read as offsets from the body. The same holds for the overlap and goal points below.
    parts.fallingDetector->setRaycastPoints(Points("FallPoint", fallingObject.transform(), layout.fallingPoints));

    GameObject& overlapObject = Child("OverlappingDetector", bodyObject.transform(), glm::vec3(0.0f), Layer::Player);
    parts.overlappingDetector = &overlapObject.AddComponent<OverlappingDetector>();
    parts.overlappingDetector->setCheckDistance(layout.overlappingCheckDistance);
    parts.overlappingDetector->setCheckTransforms(
        Points("CheckPoint", overlapObject.transform(), layout.overlappingPoints));

    // The contact volume is on the default layer: the player layer's own contacts are dropped by the detector.
    GameObject& crashObject = Child("CrashDetector", bodyObject.transform(), glm::vec3(0.0f), Layer::Default);
    auto& crashBox = crashObject.AddComponent<engine::physics::BoxCollider>();
    // As a trigger the box reports overlaps without pushing anything, so it cannot hinder the
    // character controller's movement.
    crashBox.setIsTrigger(true);
    crashBox.setCenter(layout.crashCenter);
    crashBox.setSize(layout.crashSize);
    parts.crashDetector = &crashObject.AddComponent<CrashDetector>();
    parts.crashDetector->setCollider(&crashBox);

    GameObject& goalObject = Child("GoalDetector", bodyObject.transform(), glm::vec3(0.0f), Layer::Player);
    parts.goalDetector = &goalObject.AddComponent<GoalDetector>();
    parts.goalDetector->setPoints(Points("GoalPoint", goalObject.transform(), layout.goalPoints));

    // The facade sits on the root while most of these parts sit below the body, so they are handed
    // over explicitly. The player domino and the character controller are not among them; callers
    // reach those through the returned parts.
    PlayerFacade::References refs;
    refs.controller = parts.controller;
    refs.fallingDetector = parts.fallingDetector;
    refs.overlappingDetector = parts.overlappingDetector;
    refs.putter = parts.putter;
    refs.crashDetector = parts.crashDetector;
    refs.goalDetector = parts.goalDetector;
    parts.facade->SetReferences(refs);
    return parts;
}

}  // namespace clackway::PlayerPrefab
