/*
 * Builds the templates for pieces and scaffolds in code, and sets which layers scaffolds collide
 * with. Each template holds a function that fills an empty root object with components and
 * children, using values captured when the template was made. A piece keeps its logic on the root,
 * its physics on a Body child, and its skin, markers and back arrow below that, so the clip path
 * \"Body/Skin\" depends on these child names. ConfigureLayers works on the layers that both
 * templates assign to their roots.
 */
#include "game/player/DominoPrefabs.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/Layer.h"
#include "game/player/Domino.h"
#include "game/player/DominoPutAnimator.h"
#include "game/player/DominoScaffold.h"
#include "game/player/DominoSkin.h"
#include "game/player/DominoSkinContainer.h"
#include "game/player/DominoTag.h"
#include "game/player/DominoTemplateSettings.h"
#include "game/player/TopplingDetector.h"

namespace clackway::DominoPrefabs {
namespace {

using engine::anim::AnimationClip;

// A pop of the skin: from `from` over `peak` back to full size.
std::shared_ptr<const AnimationClip> PutClip(std::string name, float seconds, float from, float peak) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), seconds);
    clip->AddScaleKey("Body/Skin", 0.0f, glm::vec3(from));
    // The peak comes at 60 percent of the clip: a clip of 0.5 seconds peaks at 0.3 and is back to
    // full size at 0.5.
    clip->AddScaleKey("Body/Skin", seconds * 0.6f, glm::vec3(peak));
    clip->AddScaleKey("Body/Skin", seconds, glm::vec3(1.0f));
    return clip;
}

// Idle puts the skin back to full size in one frame.
std::shared_ptr<const AnimationClip> IdleClip() {
    auto clip = std::make_shared<AnimationClip>("Idle", 0.02f);
    clip->AddScaleKey("Body/Skin", 0.0f, glm::vec3(1.0f));
    return clip;
}

std::shared_ptr<const AnimationClip> PokeClip() {
    auto clip = std::make_shared<AnimationClip>("Poke", 0.6f, true);
    clip->AddPositionKey("", 0.0f, glm::vec3(0.0f));
    // Moves 0.15 along z by 0.3 seconds and returns by 0.6, so the end meets the start without a
    // jump.
    clip->AddPositionKey("", 0.3f, glm::vec3(0.0f, 0.0f, 0.15f));
    clip->AddPositionKey("", 0.6f, glm::vec3(0.0f));
    return clip;
}

engine::GameObject& Child(engine::GameObject& parent, std::string name, glm::vec3 localPosition) {
    engine::GameObject& child = engine::GameObject::Create(std::move(name), &parent.transform());
    child.transform().setLocalPosition(localPosition);
    // The layer is copied once, at creation, so a parent needs its own layer before it gets
    // children.
    child.setLayer(parent.layer());
    return child;
}

}  // namespace

engine::Prefab Piece(const DominoTemplateSettings& settings) {
    // Copied so that the template does not depend on the caller's settings object later.
    const DominoTemplateSettings s = settings;
    // Mesh, material and clips are made once here and shared by every piece built from this
    // template.
    auto mesh = engine::Mesh::Box(s.pieceSize, "Domino");
    auto material = std::make_shared<engine::Material>("Domino", "Standard", engine::Color::White());
    auto normal = PutClip("Normal", s.putAnimationSeconds, 0.6f, 1.1f);
    // A perfect put starts smaller, swells further and lasts longer: with 0.5 seconds set, it runs
    // for 0.7 and peaks at 0.42.
    auto perfect = PutClip("Perfect", s.putAnimationSeconds * 1.4f, 0.4f, 1.25f);
    auto idle = IdleClip();
    auto poke = PokeClip();
    return engine::Prefab{
        "Domino", [s, mesh, material, idle, normal, perfect, poke](engine::GameObject& root) {
            const float h = s.pieceSize.y;
            root.setLayer(Layer::Domino);
            auto& domino = root.AddComponent<Domino>();
            auto& putAnimator = root.AddComponent<DominoPutAnimator>();
            auto& animator = root.AddComponent<engine::anim::Animator>();
            animator.AddState("Idle", idle);
            animator.AddState("Normal", normal);
            animator.AddState("Perfect", perfect);

            // Raising the body by half its height puts the root at the piece's foot. With a height
            // of 2, Body sits at 1, Top at 2 and Bottom at 0 above the root.
            engine::GameObject& body = Child(root, "Body", {0.0f, h * 0.5f, 0.0f});
            auto& rigidbody = body.AddComponent<engine::physics::Rigidbody>();
            rigidbody.setMass(s.pieceMass);
            // Standing pieces ignore each other until one is touched, so a trail is no single island that every
            // new piece wakes.
            rigidbody.setStanding(true);
            auto& collider = body.AddComponent<engine::physics::BoxCollider>();
            collider.setSize(s.pieceSize);
            collider.setMaterial({s.pieceFriction, 0.0f});
            // Contacts arrive at the body, while the piece lives on the root; the tag links the
            // two.
            body.AddComponent<DominoTag>(domino);
            auto& detector = body.AddComponent<TopplingDetector>();

            // The skin is a separate child so that the put clips scale only the visuals, not the
            // body's collider.
            engine::GameObject& skin = Child(body, "Skin", glm::vec3(0.0f));
            auto& container = skin.AddComponent<DominoSkinContainer>();
            engine::GameObject& defaultSkin = Child(skin, "DefaultSkin", glm::vec3(0.0f));
            defaultSkin.AddComponent<engine::MeshFilter>(mesh);
            auto& renderer = defaultSkin.AddComponent<engine::MeshRenderer>(material);
            container.setDefaultSkin(&defaultSkin.AddComponent<DominoSkin>(&renderer));

            engine::GameObject& top = Child(body, "Top", {0.0f, h * 0.5f, 0.0f});
            engine::GameObject& center = Child(body, "Center", glm::vec3(0.0f));
            engine::GameObject& bottom = Child(body, "Bottom", {0.0f, -h * 0.5f, 0.0f});
            // Sits 0.3 behind the back face: a piece 0.4 deep puts it at z = -(0.2 + 0.3) = -0.5.
            engine::GameObject& arrow = Child(body, "BackArrow", {0.0f, 0.0f, -(s.pieceSize.z * 0.5f + 0.3f)});
            auto& arrowAnimator = arrow.AddComponent<engine::anim::Animator>();
            arrowAnimator.AddState("Poke", poke);
            arrow.SetActive(false);

            putAnimator.SetReferences(&animator, &domino);
            // Comes last because it needs all the parts, and it records the body's raised position
            // as the pose to restore. The values must follow the field order of References.
            domino.SetReferences({&rigidbody, &putAnimator, &container, &arrow, &arrowAnimator, &detector,
                                  &top.transform(), &center.transform(), &bottom.transform()});
        }};
}

engine::Prefab Scaffold(const DominoTemplateSettings& settings) {
    const glm::vec3 size = settings.scaffoldSize;
    const float friction = settings.scaffoldFriction;
    return engine::Prefab{"DominoScaffold", [size, friction](engine::GameObject& root) {
                              root.setLayer(Layer::DominoScaffold);
                              auto& collider = root.AddComponent<engine::physics::BoxCollider>();
                              collider.setSize(size);
                              // Lowering the box by half its height puts its upper face at the
                              // root. A height of 0.2 spans -0.2 to 0, so a piece placed at the
                              // same height stands on it.
                              collider.setCenter({0.0f, -size.y * 0.5f, 0.0f});
                              collider.setMaterial({friction, 0.0f});
                              root.AddComponent<DominoScaffold>(collider);
                          }};
}

void ConfigureLayers(engine::physics::PhysicsSystem& physics) {
    // The last argument is true for every layer except Domino, so scaffolds hold up pieces and
    // pass through everything else, other scaffolds included.
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(Layer::DominoScaffold, layer, layer != Layer::Domino);
}

}  // namespace clackway::DominoPrefabs
