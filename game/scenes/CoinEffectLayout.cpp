/*
 * Creates the coin burst object in a scene and fills in its settings from two sources: the look of
 * a coin comes from the coin template, the count, timing and motion from the scene's own JSON. The
 * caller gets a reference to a component that belongs to the scene.
 */
#include "game/scenes/CoinEffectLayout.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcesJson.h"
#include "game/levels/CoinEffect3D.h"
#include "game/levels/CoinTemplateSettings.h"
#include "game/levels/ContentJson.h"

namespace clackway {
namespace {

// Mesh and material are made once, here, not per coin.
engine::Prefab CoinModel() {
    const CoinTemplateSettings& coins = CoinTemplateSettings::Load(engine::resources::Resources::Instance());
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Box(coins.effectCoinSize, "EffectCoin");
    auto material = std::make_shared<engine::Material>("EffectCoin", "Unlit",
                                                       engine::Color(coins.effectCoinColor.r, coins.effectCoinColor.g,
                                                                     coins.effectCoinColor.b, coins.effectCoinColor.a));
    // The lambda holds both by shared pointer, so every coin built from this prefab uses the same
    // mesh and material, and they stay alive as long as the prefab's function does.
    return engine::Prefab{"EffectCoin", [mesh, material](engine::GameObject& root) {
                              root.AddComponent<engine::MeshFilter>(mesh);
                              root.AddComponent<engine::MeshRenderer>(material);
                          }};
}

}  // namespace

CoinEffect3D& CreateCoinEffect(engine::Scene& scene, const nlohmann::json& json, std::string_view file) {
    using engine::resources::RequireField;
    // The object is created before the fields are read, so a field that throws leaves it in the
    // scene.
    auto& effect = scene.CreateGameObject("CoinEffect").AddComponent<CoinEffect3D>();
    effect.coinModel = CoinModel();
    effect.numOfCoin = RequireField<int>(json, "numOfCoin", file, "coinEffect");
    effect.interval = RequireField<float>(json, "interval", file, "coinEffect");
    effect.coinExtendFactor = RequireField<float>(json, "coinExtendFactor", file, "coinEffect");
    effect.scaleFactor = RequireField<float>(json, "scaleFactor", file, "coinEffect");
    // Fetched as raw JSON first, then converted; the dotted name lets a conversion error point at
    // the nested field.
    effect.coinRotateVec = ContentJson::ToVec3(RequireField<nlohmann::json>(json, "coinRotateVec", file, "coinEffect"),
                                               std::string(file), "coinEffect.coinRotateVec");
    effect.coinRotateSpeed = RequireField<float>(json, "coinRotateSpeed", file, "coinEffect");
    effect.moveDurationPerOne = RequireField<float>(json, "moveDurationPerOne", file, "coinEffect");
    effect.zPosition = RequireField<float>(json, "zPosition", file, "coinEffect");
    return effect;
}

}  // namespace clackway
