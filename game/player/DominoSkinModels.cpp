#include "game/player/DominoSkinModels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshBuilder.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/player/DominoSkin.h"

namespace clackway {
namespace {

using Look = DominoSkinModels::Look;
// Told of each bad field (its name and what is wrong); the field then keeps its default.
using FaultHandler = std::function<void(const std::string& field, const std::string& detail)>;

std::string LastPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string PatternList() {
    std::string names;
    for (const std::string_view name : DominoSkinModels::PATTERN_NAMES) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

// Steps of each rounded edge: with smooth normals two read as round at a phone's size, and a piece stays near 100 to
// 300 vertices, as 2000 of them are drawn each frame.
constexpr int BEVEL_SEGMENTS = 2;

// The game's patterns and the mesh builder's face patterns are one list in one order.
static_assert(engine::MeshBuilder::FACE_PATTERN_COUNT == static_cast<int>(DominoSkinModels::PATTERN_NAMES.size()));
static_assert(static_cast<int>(DominoSkinModels::Pattern::Pips) ==
              static_cast<int>(engine::MeshBuilder::FacePattern::Pips));
static_assert(static_cast<int>(DominoSkinModels::Pattern::Grain) ==
              static_cast<int>(engine::MeshBuilder::FacePattern::Grain));

engine::MeshBuilder::FacePattern ToFacePattern(DominoSkinModels::Pattern pattern) {
    const int index = static_cast<int>(pattern);
    if (index < 0 || index >= engine::MeshBuilder::FACE_PATTERN_COUNT) return engine::MeshBuilder::FacePattern::Plain;
    return static_cast<engine::MeshBuilder::FacePattern>(index);
}

// A JSON number that is a finite float; converting a larger double to float would be undefined.
std::optional<float> ToFloat(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

std::optional<glm::vec3> ReadSize(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    glm::vec3 size(0.0f);
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& c = value[static_cast<std::size_t>(i)];
        const auto value = ToFloat(c);
        if (!value || *value <= 0.0f) return std::nullopt;
        size[i] = *value;
    }
    return size;
}

std::optional<engine::Color> ReadColor(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    return engine::Color::ParseHtml(value.get<std::string>());
}

// The look of a model file's JSON; every bad field is reported to fault and left at its default.
Look ReadFields(const nlohmann::json& json, const FaultHandler& fault) {
    Look look;
    if (!json.is_object()) {
        fault("", std::string("expected a model object, found ") + json.type_name());
        return look;
    }
    if (const auto s = json.find("size"); s != json.end()) {
        if (auto size = ReadSize(*s))
            look.size = *size;
        else
            fault("size", "expected three finite positive numbers [w, h, t], found " + s->dump());
    }
    if (const auto c = json.find("color"); c != json.end()) {
        if (auto color = ReadColor(*c))
            look.color = *color;
        else
            fault("color", "expected a colour \"#RRGGBB\", found " + c->dump());
    }
    look.accentColor = look.color;
    if (const auto c = json.find("accentColor"); c != json.end()) {
        if (auto color = ReadColor(*c))
            look.accentColor = *color;
        else
            fault("accentColor", "expected a colour \"#RRGGBB\", found " + c->dump());
    }
    if (const auto p = json.find("pattern"); p != json.end()) {
        const auto pattern = p->is_string() ? DominoSkinModels::ParsePattern(p->get<std::string>()) : std::nullopt;
        if (pattern)
            look.pattern = *pattern;
        else
            fault("pattern", "unknown pattern " + p->dump() + " (known: " + PatternList() + ")");
    }
    if (const auto b = json.find("bevel"); b != json.end()) {
        // Half the smallest side rounds that side fully; more would turn the box inside out.
        const float limit = 0.5f * std::min({look.size.x, look.size.y, look.size.z});
        const auto bevel = ToFloat(*b);
        if (bevel && *bevel >= 0.0f && *bevel <= limit)
            look.bevel = *bevel;
        else
            fault("bevel",
                  fmt::format("expected a number from 0 to {:g} (half the smallest size), found {}", limit, b->dump()));
    }
    return look;
}

}  // namespace

DominoSkinModels::DominoSkinModels(engine::resources::Resources& resources) : _resources(resources) {}

DominoSkinModels& DominoSkinModels::Instance() {
    static DominoSkinModels models(engine::resources::Resources::Instance());
    return models;
}

std::optional<DominoSkinModels::Pattern> DominoSkinModels::ParsePattern(std::string_view name) {
    for (std::size_t i = 0; i < PATTERN_NAMES.size(); ++i)
        if (PATTERN_NAMES[i] == name) return static_cast<Pattern>(i);
    return std::nullopt;
}

engine::Prefab DominoSkinModels::MakeModel(std::string name, glm::vec3 size, engine::Color color) {
    Look look;
    look.size = size;
    look.color = color;
    look.accentColor = color;
    return MakeModel(std::move(name), look);
}

engine::Prefab DominoSkinModels::MakeModel(std::string name, const Look& look) {
    // The look is built into the mesh: rounded edges and the pattern in baked colours, so that skins tell apart
    // without textures. The material keeps the look too, for what compares or recolours skins.
    const float bevel = std::clamp(look.bevel, 0.0f, 0.5f * std::min({look.size.x, look.size.y, look.size.z}));
    std::shared_ptr<engine::Mesh> mesh;
    try {
        mesh = engine::MeshBuilder::PatternedSlab(look.size, bevel, BEVEL_SEGMENTS, ToFacePattern(look.pattern),
                                                  look.color, look.accentColor, name);
    } catch (const std::exception& e) {
        // Looks made in code skip the file checks; a shape the builder refuses still gets a plain box.
        engine::Log::Error("Skin model {}: {}; drawn as a plain box", name, e.what());
        mesh = engine::Mesh::Box(look.size, name);
    }
    auto material = std::make_shared<engine::Material>(name, "Standard", look.color);
    material->SetColor(std::string(ACCENT_COLOR_PROPERTY), look.accentColor);
    material->SetFloat(std::string(BEVEL_PROPERTY), look.bevel);
    material->SetFloat(std::string(PATTERN_PROPERTY), static_cast<float>(look.pattern));
    material->SetFloat(std::string(engine::MeshBuilder::BAKED_COLORS_PROPERTY), 1.0f);
    return engine::Prefab{std::move(name), [mesh, material](engine::GameObject& root) {
                              root.AddComponent<engine::MeshFilter>(mesh);
                              auto& renderer = root.AddComponent<engine::MeshRenderer>(material);
                              root.AddComponent<DominoSkin>(&renderer);
                          }};
}

DominoSkinModels::Look DominoSkinModels::ReadLook(engine::resources::Resources& resources, std::string_view path) {
    const std::string file = resources.Resolve(path).string();
    const nlohmann::json& json = resources.LoadJson(path);
    return ReadFields(json, [&file](const std::string& field, const std::string& detail) {
        throw engine::resources::ContentError(file, field, detail);
    });
}

void DominoSkinModels::Register(std::string_view path, engine::Prefab model) {
    _models.insert_or_assign(std::string(path), std::move(model));
}

const engine::Prefab& DominoSkinModels::Load(std::string_view path) {
    if (auto found = _models.find(path); found != _models.end()) return found->second;
    Look look;
    try {
        look = ReadFields(_resources.LoadJson(path), [path](const std::string& field, const std::string& detail) {
            // One bad field costs the skin that detail only, not its whole look.
            if (field.empty())
                engine::Log::Error("Skin model {}: {}; using a plain model", path, detail);
            else
                engine::Log::Error("Skin model {}: field '{}': {}; using its default", path, field, detail);
        });
    } catch (const std::exception& e) {
        // The piece keeps a plain look rather than failing the level.
        engine::Log::Error("Skin model {} cannot be read: {}", path, e.what());
        look = Look{};
    }
    return _models.emplace(std::string(path), MakeModel(LastPart(path), look)).first->second;
}

}  // namespace clackway
