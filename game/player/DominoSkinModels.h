#pragma once
// The skin models by resource path: each is a template whose root carries a DominoSkin. A model is read from
// "<path>.json" in the content ({"color": "#RRGGBB", "size": [w, h, t]}) the first time it is asked for; models
// can also be registered directly. Unreadable or missing model files are logged and answered with a plain model.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

class DominoSkinModels {
public:
    explicit DominoSkinModels(engine::resources::Resources& resources);

    // The models over the process-wide resources.
    static DominoSkinModels& Instance();

    // The model of a path; the reference stays valid for the life of this object.
    const engine::Prefab& Load(std::string_view path);
    // Supplies (or replaces) the model of a path.
    void Register(std::string_view path, engine::Prefab model);

    // A model template: a box of the size and colour with its DominoSkin, named name.
    static engine::Prefab MakeModel(std::string name, glm::vec3 size, engine::Color color);

private:
    engine::resources::Resources& _resources;
    std::map<std::string, engine::Prefab, std::less<>> _models;
};

}  // namespace clackway
