#include "game/player/DominoSkinModels.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/player/DominoSkin.h"

namespace clackway {
namespace {

// The piece's own proportions, for model files that give no size.
constexpr glm::vec3 DEFAULT_SIZE{0.6f, 1.0f, 0.15f};

std::string LastPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

DominoSkinModels::DominoSkinModels(engine::resources::Resources& resources) : _resources(resources) {}

DominoSkinModels& DominoSkinModels::Instance() {
    static DominoSkinModels models(engine::resources::Resources::Instance());
    return models;
}

engine::Prefab DominoSkinModels::MakeModel(std::string name, glm::vec3 size, engine::Color color) {
    auto mesh = engine::Mesh::Box(size, name);
    auto material = std::make_shared<engine::Material>(name, "Standard", color);
    return engine::Prefab{std::move(name), [mesh, material](engine::GameObject& root) {
                              root.AddComponent<engine::MeshFilter>(mesh);
                              auto& renderer = root.AddComponent<engine::MeshRenderer>(material);
                              root.AddComponent<DominoSkin>(&renderer);
                          }};
}

void DominoSkinModels::Register(std::string_view path, engine::Prefab model) {
    _models.insert_or_assign(std::string(path), std::move(model));
}

const engine::Prefab& DominoSkinModels::Load(std::string_view path) {
    if (auto found = _models.find(path); found != _models.end()) return found->second;
    std::string name = LastPart(path);
    glm::vec3 size = DEFAULT_SIZE;
    engine::Color color = engine::Color::White();
    try {
        const nlohmann::json& json = _resources.LoadJson(path);
        if (const auto c = json.find("color"); c != json.end() && c->is_string()) {
            if (auto parsed = engine::Color::ParseHtml(c->get<std::string>()))
                color = *parsed;
            else
                engine::Log::Error("Skin model {}: unreadable colour {}", path, c->dump());
        }
        if (const auto s = json.find("size"); s != json.end() && s->is_array() && s->size() == 3)
            size = {s->at(0).get<float>(), s->at(1).get<float>(), s->at(2).get<float>()};
    } catch (const std::exception& e) {
        // The piece keeps a plain look rather than failing the level.
        engine::Log::Error("Skin model {} cannot be read: {}", path, e.what());
    }
    return _models.emplace(std::string(path), MakeModel(std::move(name), size, color)).first->second;
}

}  // namespace clackway
