/*
 * Parses a stage document into plain lists of boxes, dominoes and pickups that a builder can use
 * without further checks on sizes or palette keys. Boxes resolves each material key through the
 * palette and takes its mesh from a cache shared by the whole parse. Errors carry a location such
 * as "walls[2]" plus the field. Load fetches the palette before the stage, because parsing a box
 * needs it.
 */
#include "game/levels/StageTemplate.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Mesh.h"
#include "engine/core/MeshBuilder.h"
#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"
#include "game/levels/StageMaterials.h"

namespace clackway {
namespace {

using ContentJson::FieldName;
using ContentJson::ToVec3;
using engine::resources::ContentError;
using engine::resources::OptionalField;
using engine::resources::RequireField;

// How each kind of box is drawn: floors and walls with eased edges and shaded sides, so that the path's rim reads
// against the background, bumpers well rounded as the soft edges they are. Tops stay one colour: the authored
// floors overlap in the same plane, where any pattern would flicker.
struct BoxLook {
    // In the same units as the box size, and an upper limit: thin boxes get less, see
    // MeshCache::Make.
    float bevel;
    int segments;
    engine::Color32 sides;
};
constexpr BoxLook FLOOR_LOOK{0.03f, 2, {200, 200, 205, 255}};
constexpr BoxLook WALL_LOOK{0.03f, 2, {215, 215, 220, 255}};
// A fraction of the bumper's smallest side, so that thin and thick bumpers round alike.
constexpr float BUMPER_ROUNDNESS = 0.4f;
constexpr int BUMPER_SEGMENTS = 4;
constexpr engine::Color32 UNDERSIDE{150, 150, 155, 255};

// Boxes of one kind and size share one mesh.
class MeshCache {
public:
    // The size is compared exactly, so sides of 1.0 and 1.0001 get separate meshes. NaN would
    // break the map's ordering, so sizes must be validated before they come here. A new key starts
    // as a null pointer, which the reference then fills in place.
    std::shared_ptr<engine::Mesh> Get(std::string_view kind, glm::vec3 size) {
        auto& mesh = _meshes[std::make_tuple(std::string(kind), size.x, size.y, size.z)];
        if (!mesh) mesh = Make(kind, size);
        return mesh;
    }

private:
    // The bevel is held to half the smallest side, so that opposite edges never overlap. A floor
    // 0.04 thick has a halfSide of 0.02, which cuts the bevel from 0.03 to 0.02. A bumper whose
    // smallest side is 0.5 has a halfSide of 0.25 and is rounded by 0.4 * 0.25 = 0.1.
    static std::shared_ptr<engine::Mesh> Make(std::string_view kind, glm::vec3 size) {
        const float halfSide = 0.5f * std::min({size.x, size.y, size.z});
        const auto shaded = [&](const BoxLook& look) {
            return engine::MeshBuilder::ShadedBox(size, std::min(look.bevel, halfSide), look.segments,
                                                  engine::MeshBuilder::WHITE, look.sides, UNDERSIDE, "StageBox");
        };
        // These strings are the JSON list names that Boxes passes on. A list renamed there but not
        // here would fall through to the plain box at the end.
        if (kind == "floors") return shaded(FLOOR_LOOK);
        if (kind == "walls") return shaded(WALL_LOOK);
        if (kind == "bumpers")
            return engine::MeshBuilder::BevelledBox(size, BUMPER_ROUNDNESS * halfSide, BUMPER_SEGMENTS,
                                                    engine::MeshBuilder::WHITE, "StageBox");
        // Line volumes are never drawn.
        return engine::Mesh::Box(size, "StageBox");
    }

    std::map<std::tuple<std::string, float, float, float>, std::shared_ptr<engine::Mesh>> _meshes;
};

// Treats an absent or null list as empty. The result is a reference into json, or to the static
// empty array, which is static so that the reference outlives the call; the caller must keep json
// alive while reading it.
const nlohmann::json& ListField(const nlohmann::json& json, std::string_view name, const std::string& file) {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto found = json.find(name);
    if (found == json.end() || found->is_null()) return empty;
    if (!found->is_array()) throw ContentError(file, std::string(name), "expected an array");
    return *found;
}

// Without a "rotationY" the angle is 0, which leaves the piece unturned.
float Degrees(const nlohmann::json& item, const std::string& file, const std::string& where) {
    const auto value = OptionalField<nlohmann::json>(item, "rotationY", file, nlohmann::json(0.0), where);
    return ContentJson::ToDegrees(value, file, FieldName(where, "rotationY"));
}

// The name does three jobs: it selects the JSON list, starts the error location and picks the mesh
// look. The material argument is the palette key for boxes that name none.
std::vector<StageTemplate::Box> Boxes(const nlohmann::json& json, std::string_view name, std::string_view material,
                                      const std::string& file, const StageMaterials& palette, MeshCache& meshes) {
    std::vector<StageTemplate::Box> boxes;
    const nlohmann::json& list = ListField(json, name, file);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = fmt::format("{}[{}]", name, i);
        const auto& item = list[i];
        StageTemplate::Box box;
        box.center =
            ToVec3(RequireField<nlohmann::json>(item, "center", file, where), file, FieldName(where, "center"));
        box.size = ToVec3(RequireField<nlohmann::json>(item, "size", file, where), file, FieldName(where, "size"));
        // The negated test also catches NaN, which fails every comparison. It has to run before
        // meshes.Get, which relies on ordered, positive sides.
        if (!(box.size.x > 0.0f && box.size.y > 0.0f && box.size.z > 0.0f))
            throw ContentError(file, FieldName(where, "size"), "every side must be positive");
        box.rotationY = Degrees(item, file, where);
        const auto key = OptionalField<std::string>(item, "material", file, std::string(material), where);
        const StageMaterials::Entry* entry = palette.Find(key);
        // A misspelt key stops the load here instead of falling back to the default material.
        if (!entry) throw ContentError(file, FieldName(where, "material"), "no palette entry \"" + key + "\"");
        // The box shares the material and copies the friction, so it keeps no pointer into the
        // palette.
        box.material = entry->material;
        box.friction = entry->friction;
        box.mesh = meshes.Get(name, box.size);
        boxes.push_back(std::move(box));
    }
    return boxes;
}

std::vector<StageTemplate::PickupSpot> Pickups(const nlohmann::json& json, std::string_view name,
                                               const std::string& file, bool valued) {
    std::vector<StageTemplate::PickupSpot> spots;
    const nlohmann::json& list = ListField(json, name, file);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = fmt::format("{}[{}]", name, i);
        StageTemplate::PickupSpot spot;
        spot.position =
            ToVec3(RequireField<nlohmann::json>(list[i], "position", file, where), file, FieldName(where, "position"));
        // Only coins are read with a value: it defaults to 1, and 0 is accepted. For keys a
        // "value" field is ignored and the spot keeps its initial 1.
        if (valued) {
            spot.value = OptionalField<std::int32_t>(list[i], "value", file, 1, where);
            if (spot.value < 0) throw ContentError(file, FieldName(where, "value"), "negative");
        }
        spots.push_back(spot);
    }
    return spots;
}

}  // namespace

std::size_t StageTemplate::pieceCount() const {
    return floors.size() + walls.size() + bumpers.size() + lineTriggers.size() + dominoes.size() + coins.size() +
           keys.size();
}

StageTemplate StageTemplate::FromJson(const nlohmann::json& json, const std::string& file,
                                      const StageMaterials& palette) {
    if (!json.is_object()) throw ContentError(file, {}, "expected a stage object");
    // Lives for this parse only. The meshes survive it through the boxes' shared pointers, and two
    // stages do not share meshes.
    MeshCache meshes;
    StageTemplate stage;
    stage.name = OptionalField<std::string>(json, "name", file, std::string("Stage"));
    // This catches an absent list, while the emptiness check after parsing also catches a null
    // one, which ListField turns into an empty array.
    if (!json.contains("floors")) throw ContentError(file, "floors", "missing");
    stage.floors = Boxes(json, "floors", StageMaterials::FLOOR, file, palette, meshes);
    if (stage.floors.empty()) throw ContentError(file, "floors", "a stage needs at least one floor");
    stage.walls = Boxes(json, "walls", StageMaterials::WALL, file, palette, meshes);
    stage.bumpers = Boxes(json, "bumpers", StageMaterials::BUMPER, file, palette, meshes);
    stage.lineTriggers = Boxes(json, "lineTriggers", StageMaterials::LINE, file, palette, meshes);
    const nlohmann::json& dominoes = ListField(json, "dominoes", file);
    for (std::size_t i = 0; i < dominoes.size(); ++i) {
        const std::string where = fmt::format("dominoes[{}]", i);
        DominoSpot spot;
        spot.position = ToVec3(RequireField<nlohmann::json>(dominoes[i], "position", file, where), file,
                               FieldName(where, "position"));
        spot.rotationY = Degrees(dominoes[i], file, where);
        stage.dominoes.push_back(spot);
    }
    stage.coins = Pickups(json, "coins", file, true);
    stage.keys = Pickups(json, "keys", file, false);
    return stage;
}

// The parser captures the palette by reference and uses it only to fill boxes, so the finished
// stage does not refer back to it.
const StageTemplate& StageTemplate::Load(engine::resources::Resources& resources, std::string_view path) {
    const StageMaterials& palette = StageMaterials::Load(resources);
    return resources.Load<StageTemplate>(path, [&palette](const nlohmann::json& json, const std::string& file) {
        return FromJson(json, file, palette);
    });
}

}  // namespace clackway
