#pragma once
// An authored stage as data: the floor slabs to steer on, the walls to crash into, the bumpers that become soft
// edges, the line volumes along the path, the stage's own dominoes that carry the final chain on, and the spots of
// its coins and keys. Loaded from "<path>.json" under content/ with its materials taken from the stage palette.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
struct Mesh;
}  // namespace engine
namespace engine::resources {
class Resources;
}

namespace clackway {

class StageMaterials;

class StageTemplate {
public:
    // A box of the stage, turned about the vertical axis; its mesh is shared by every box of the same kind and size.
    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        float rotationY = 0.0f;
        std::shared_ptr<engine::Material> material;
        float friction = 0.0f;
        std::shared_ptr<engine::Mesh> mesh;
    };
    // A stage domino standing with its base at position, facing (and toppling) along rotationY.
    struct DominoSpot {
        glm::vec3 position{0.0f};
        float rotationY = 0.0f;
    };
    // Where a coin or key lies, and what a coin is worth.
    struct PickupSpot {
        glm::vec3 position{0.0f};
        std::int32_t value = 1;
    };

    std::string name;
    std::vector<Box> floors;
    std::vector<Box> walls;
    std::vector<Box> bumpers;
    // Trigger volumes tagged "Line": a domino inside one counts as on the path.
    std::vector<Box> lineTriggers;
    std::vector<DominoSpot> dominoes;
    std::vector<PickupSpot> coins;
    std::vector<PickupSpot> keys;

    // Pieces of every kind, for sizing.
    std::size_t pieceCount() const;

    // {"floors": [BOX], "walls": [BOX], "bumpers": [BOX], "lineTriggers": [BOX],
    //  "dominoes": [{"position": [x, y, z], "rotationY": deg}], "coins": [{"position": [..], "value": 1}],
    //  "keys": [{"position": [..]}]}, BOX = {"center": [x, y, z], "size": [w, h, d], "rotationY": deg,
    //  "material": "<palette key>"}; only "floors" is required (and must not be empty). Throws ContentError
    // naming the file and field.
    static StageTemplate FromJson(const nlohmann::json& json, const std::string& file, const StageMaterials& palette);
    // The stage at a content path ("stages/Stage07"), loaded once and cached by the resources, with the palette
    // at StageMaterials::DEFAULT_PATH.
    static const StageTemplate& Load(engine::resources::Resources& resources, std::string_view path);
};

}  // namespace clackway
