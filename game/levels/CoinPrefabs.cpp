/*
 * Builds the templates in two stages. Calling a template function makes the mesh, the material and
 * any clips once and captures them in the prefab's lambda; when that lambda runs on a root object,
 * it adds components that point at those shared assets. Coins and keys both go through
 * BuildPickup, and the parts it returns are handed to the item component by SetReferences, which
 * comes last because it needs the finished components. The effect coin has no trigger or animator
 * and skips that path.
 */
#include "game/levels/CoinPrefabs.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshBuilder.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Rotate.h"
#include "game/levels/Coin.h"
#include "game/levels/CoinTemplateSettings.h"
#include "game/levels/EffectCoin.h"
#include "game/levels/KeyObject.h"
#include "game/levels/Layer.h"
#include "game/levels/Tag.h"
#include "game/player/IgnoreCrashTag.h"

namespace clackway::CoinPrefabs {
namespace {

using engine::anim::AnimationClip;
using Pickup = CoinTemplateSettings::Pickup;

// Used both as the child's name and as the target in the clips' keys. The two have to match, or
// the animation would not reach the child.
constexpr const char* MODEL = "Model";

engine::Color ToColor(glm::vec4 c) {
    return {c.r, c.g, c.b, c.a};
}

// The parts shared by coins and keys, built on the root.
struct PickupParts {
    engine::anim::Animator* animator;
    engine::physics::BoxCollider* collider;
    engine::MeshRenderer* renderer;
};

// Made once per template call; copies of this struct share the same mesh, material and clips
// through the pointers.
struct PickupAssets {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<const AnimationClip> idle;
    std::shared_ptr<const AnimationClip> get;
};

// Steps around a coin's rim and a key's bow: round at a phone's size, a few hundred vertices each.
constexpr int COIN_SEGMENTS = 24;
constexpr int KEY_SEGMENTS = 16;

// The coin's disc fills the coin's size; the key's shape fills the key's (a key wider than tall has no room for its
// bow over its shaft and stays a box).
std::shared_ptr<engine::Mesh> CoinMesh(glm::vec3 size, const std::string& name) {
    return engine::MeshBuilder::Coin(size, COIN_SEGMENTS, name);
}

std::shared_ptr<engine::Mesh> KeyMesh(glm::vec3 size, const std::string& name) {
    // A key of 0.6 by 0.4 becomes a box; one of 0.4 by 0.6, or with equal sides, gets the key
    // shape.
    if (size.x > size.y) return engine::MeshBuilder::BevelledBox(size, 0.0f, 0, engine::MeshBuilder::WHITE, name);
    return engine::MeshBuilder::Key(size, KEY_SEGMENTS, name);
}

// The clips write the model's local position, so their keys repeat the height; without it the
// model would drop to the ground. With height 0.5, getRise 1 and getSeconds 0.35, "Get" moves y
// from 0.5 to 1.5 while the scale goes from 1 to 0 over 0.35 seconds.
PickupAssets MakeAssets(const Pickup& p, const std::string& name, std::shared_ptr<engine::Mesh> mesh) {
    // A still pose: one key each for position and scale. Rotation has no key in either clip, which
    // leaves the turning to Rotate.
    auto idle = std::make_shared<AnimationClip>("Idle", 0.02f);
    idle->AddPositionKey(MODEL, 0.0f, {0.0f, p.height, 0.0f});
    idle->AddScaleKey(MODEL, 0.0f, glm::vec3(1.0f));
    auto get = std::make_shared<AnimationClip>("Get", p.getSeconds);
    get->AddPositionKey(MODEL, 0.0f, {0.0f, p.height, 0.0f});
    get->AddPositionKey(MODEL, p.getSeconds, {0.0f, p.height + p.getRise, 0.0f});
    get->AddScaleKey(MODEL, 0.0f, glm::vec3(1.0f));
    get->AddScaleKey(MODEL, p.getSeconds, glm::vec3(0.0f));
    return {std::move(mesh), std::make_shared<engine::Material>(name, "Standard", ToColor(p.color)), std::move(idle),
            std::move(get)};
}

// The returned pointers do not own anything; the components belong to the root and its child.
PickupParts BuildPickup(engine::GameObject& root, const Pickup& p, const PickupAssets& assets, const Tag& tag) {
    root.setTag(tag);
    root.setLayer(Layer::Default);
    // Touching a coin or key is no crash.
    root.AddComponent<IgnoreCrashTag>();
    // The box sits on the root rather than on the model, so it neither spins nor shrinks with it.
    // Its centre is raised because the pivot is on the ground.
    auto& collider = root.AddComponent<engine::physics::BoxCollider>();
    collider.setIsTrigger(true);
    collider.setSize(p.triggerSize);
    collider.setCenter({0.0f, p.height, 0.0f});
    auto& animator = root.AddComponent<engine::anim::Animator>();
    animator.AddState("Idle", assets.idle);
    animator.AddState("Get", assets.get);

    engine::GameObject& model = engine::GameObject::Create(MODEL, &root.transform());
    // Copied from the root, so the root's layer must be set before this.
    model.setLayer(root.layer());
    model.transform().setLocalPosition({0.0f, p.height, 0.0f});
    model.AddComponent<engine::MeshFilter>(assets.mesh);
    auto& renderer = model.AddComponent<engine::MeshRenderer>(assets.material);
    auto& spin = model.AddComponent<Rotate>();
    spin.setVec({0.0f, 1.0f, 0.0f});
    spin.setSpeed(p.spinDegreesPerSecond);
    return {&animator, &collider, &renderer};
}

}  // namespace

engine::Prefab Coin(const CoinTemplateSettings& settings) {
    // The lambda outlives this call, so it captures its own copy instead of the caller's
    // reference.
    const CoinTemplateSettings s = settings;
    const PickupAssets assets = MakeAssets(s.coin, "Coin", CoinMesh(s.coin.size, "Coin"));
    return engine::Prefab{"Coin", [s, assets](engine::GameObject& root) {
                              auto& coin = root.AddComponent<clackway::Coin>();
                              coin.setValue(s.coinValue);
                              coin.setEffect(s.coinEffect);
                              const PickupParts parts = BuildPickup(root, s.coin, assets, Tag::Coin);

                              // A sibling of the model, not its child: the "Get" clip scales the
                              // model to 0 and would shrink the burst along with it.
                              engine::GameObject& burst = engine::GameObject::Create("Burst", &root.transform());
                              burst.setLayer(root.layer());
                              burst.transform().setLocalPosition({0.0f, s.coin.height, 0.0f});
                              // The cone opens around the forward axis, so forward is turned to
                              // point up.
                              burst.transform().setForward({0.0f, 1.0f, 0.0f});
                              auto& particles = burst.AddComponent<engine::anim::ParticleSystem>();
                              // Stays silent until something plays it, then runs once.
                              particles.setPlayOnAwake(false);
                              particles.setLoop(false);
                              // The only burst fires at time 0, so a duration of one lifetime
                              // covers it: with a lifetime of 0.5 the particles are gone at 0.5
                              // seconds.
                              particles.setDuration(s.coinParticles.lifetime);
                              particles.setStartLifetime(s.coinParticles.lifetime);
                              particles.setStartSpeed(s.coinParticles.speed);
                              particles.setStartSize(s.coinParticles.size);
                              particles.setStartColor(ToColor(s.coin.color));
                              particles.setShapeAngle(s.coinParticles.coneAngle);
                              particles.SetBursts({{0.0f, s.coinParticles.count}});

                              coin.SetReferences({parts.animator, parts.collider, parts.renderer, &particles});
                          }};
}

// Follows the same path as Coin, but has no value, effect or burst to set up.
engine::Prefab Key(const CoinTemplateSettings& settings) {
    const CoinTemplateSettings s = settings;
    const PickupAssets assets = MakeAssets(s.key, "Key", KeyMesh(s.key.size, "Key"));
    return engine::Prefab{"Key", [s, assets](engine::GameObject& root) {
                              auto& key = root.AddComponent<KeyObject>();
                              const PickupParts parts = BuildPickup(root, s.key, assets, Tag::Key);
                              key.SetReferences({parts.animator, parts.collider});
                          }};
}

engine::Prefab EffectCoin(const CoinTemplateSettings& settings) {
    auto mesh = CoinMesh(settings.effectCoinSize, "EffectCoin");
    auto material = std::make_shared<engine::Material>("EffectCoin", "Standard", ToColor(settings.effectCoinColor));
    // Captures just the mesh and the material, so the settings need not be copied here.
    return engine::Prefab{"EffectCoin", [mesh, material](engine::GameObject& root) {
                              root.setLayer(Layer::UI);
                              root.AddComponent<clackway::EffectCoin>();
                              root.AddComponent<engine::MeshFilter>(mesh);
                              root.AddComponent<engine::MeshRenderer>(material);
                          }};
}

}  // namespace clackway::CoinPrefabs
