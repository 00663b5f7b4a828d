#pragma once
// The skin models by resource path: each is a template whose root carries a DominoSkin. A model is read from
// "<path>.json" in the content the first time it is asked for; models can also be registered directly.
//
// Model file: {"color": "#RRGGBB", "size": [w, h, t], "accentColor": "#RRGGBB", "pattern": "<name>",
// "bevel": <metres>}, every field optional:
// - color: the body colour (white when absent);
// - size: width, height and thickness of the mesh, three finite positive numbers (the piece's 0.6 x 1 x 0.15
//   when absent). The physics keeps the piece's own box, so sizes stay close to it;
// - accentColor: the colour the pattern is drawn in (the body colour when absent);
// - pattern: one of PATTERN_NAMES (plain when absent);
// - bevel: the radius of the rounded edges, from 0 up to half the smallest size (0 when absent).
// The mesh is built from the whole look (size, rounded edges, the pattern in baked vertex colours); the material
// (shader "Standard", main colour = body colour) carries the look as well: colour ACCENT_COLOR_PROPERTY, float
// BEVEL_PROPERTY in metres, float PATTERN_PROPERTY holding the Pattern's index, and MeshBuilder's baked-colours flag.
//
// The game never fails over a model: a missing or unreadable file is logged and answered with a plain model, and
// a bad field (an unknown pattern, a bevel out of range, a size that is not three finite positive numbers, an
// unreadable colour) is logged and takes its default. ReadLook is the strict reading for the content check.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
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
    // The surface pattern a renderer draws over the body colour, in the accent colour.
    enum class Pattern : std::int32_t {
        Plain = 0,    // the body colour alone
        Pips = 1,     // a domino's spots, on both halves of the front
        Stripes = 2,  // diagonal bands across the front and back
        Checker = 3,  // a grid of alternating squares
        Dots = 4,     // small scattered spots over every face
        Ring = 5,     // an outline along the edges of the front and back
        Split = 6,    // one line across the middle, as on a classic piece
        Grain = 7,    // fine lengthwise lines, as in wood or stone
    };
    // The names model files use, indexed by Pattern.
    static constexpr std::array<std::string_view, 8> PATTERN_NAMES{"plain", "pips", "stripes", "checker",
                                                                   "dots",  "ring", "split",   "grain"};

    // Material properties the model's look is carried in.
    static constexpr std::string_view ACCENT_COLOR_PROPERTY = "_AccentColor";
    static constexpr std::string_view BEVEL_PROPERTY = "_Bevel";
    static constexpr std::string_view PATTERN_PROPERTY = "_Pattern";

    // What a model file describes.
    struct Look {
        glm::vec3 size{0.6f, 1.0f, 0.15f};
        engine::Color color = engine::Color::White();
        engine::Color accentColor = engine::Color::White();
        Pattern pattern = Pattern::Plain;
        // Radius of the rounded edges, in metres.
        float bevel = 0.0f;
    };

    explicit DominoSkinModels(engine::resources::Resources& resources);

    // The models over the process-wide resources.
    static DominoSkinModels& Instance();

    // The model of a path; the reference stays valid for the life of this object.
    const engine::Prefab& Load(std::string_view path);
    // Supplies (or replaces) the model of a path.
    void Register(std::string_view path, engine::Prefab model);

    // A model template: a box of the size and colour with its DominoSkin, named name.
    static engine::Prefab MakeModel(std::string name, glm::vec3 size, engine::Color color);
    // A model template of a look: its patterned, bevelled slab and a material carrying the look.
    static engine::Prefab MakeModel(std::string name, const Look& look);

    // The model file of a path read strictly: ContentError naming the file and the field at the first fault.
    static Look ReadLook(engine::resources::Resources& resources, std::string_view path);
    // The pattern of a name in PATTERN_NAMES, or nothing.
    static std::optional<Pattern> ParsePattern(std::string_view name);

private:
    engine::resources::Resources& _resources;
    std::map<std::string, engine::Prefab, std::less<>> _models;
};

}  // namespace clackway
