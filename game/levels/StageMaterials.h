#pragma once
// The stage palette: the materials and frictions that stage boxes name by key ("floor", "wall", ...). The floor's
// material is the default theme's stage material, so a theme recolours floors and leaves the rest as authored.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {
class Material;
}
namespace engine::resources {
class Resources;
}

namespace clackway {

class StageMaterials {
public:
    // One palette entry.
    struct Entry {
        std::shared_ptr<engine::Material> material;
        float friction = 0.0f;
    };

    static constexpr std::string_view DEFAULT_PATH = "stages/StageMaterials";
    // The keys stage boxes use when they name none.
    static constexpr std::string_view FLOOR = "floor";
    static constexpr std::string_view WALL = "wall";
    static constexpr std::string_view BUMPER = "bumper";
    static constexpr std::string_view LINE = "line";

    // The entry for a key, or null.
    const Entry* Find(std::string_view key) const;
    const std::map<std::string, Entry, std::less<>>& entries() const { return _entries; }

    // {"floor": {"material": MATERIAL, "friction": 1.6}, ...}; the four default keys are required.
    // Throws ContentError naming the file and field.
    static StageMaterials FromJson(const nlohmann::json& json, const std::string& file);
    static const StageMaterials& Load(engine::resources::Resources& resources, std::string_view path = DEFAULT_PATH);

private:
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace clackway
