#pragma once
// Generated meshes for the simple shapes a game draws without model files: rounded boxes, patterned slabs, discs,
// rings, keys, chests, checkered planes and tiled slabs.
//
// Every mesh is centred on the origin, its bounds are the size asked for, it winds like Mesh::Box (the geometric
// normal cross(b - a, c - a) of each triangle points outward) and carries unit normals, uvs and one colour per vertex.
// Vertex colours are tints the renderer multiplies with the material's main colour (white: the material alone), except
// on meshes that bake their final colours (PatternedSlab): their materials say so with BAKED_COLORS_PROPERTY = 1.
// A size, bevel, segment count or cell count out of range throws ArgumentOutOfRangeError naming the argument.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    // A local axis, for the shapes that have one (cylinders, rings).
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };
    // What a slab's two big faces show in the accent colour.
    enum class FacePattern : std::int32_t {
        Plain = 0,    // nothing
        Pips = 1,     // spots on both halves, parted by a line
        Stripes = 2,  // diagonal bands
        Checker = 3,  // alternating squares
        Dots = 4,     // small scattered spots
        Ring = 5,     // a frame along the edges of the face
        Split = 6,    // one line across the middle
        Grain = 7,    // fine lengthwise lines of uneven width
    };
    static constexpr int FACE_PATTERN_COUNT = 8;

    // Material float telling the renderer that the mesh's vertex colours are final (not tints).
    static constexpr std::string_view BAKED_COLORS_PROPERTY = "_BakedColors";
    // How far a slab's pattern stands off its face, in metres: enough for depth precision, too little to see.
    static constexpr float DECAL_LIFT = 0.001f;

    // A box with its edges and corners rounded by bevel (0 for sharp, at most half the smallest side), each quarter
    // round in segments steps, in one tint.
    static std::shared_ptr<Mesh> BevelledBox(glm::vec3 size, float bevel, int segments, Color32 tint = WHITE,
                                             std::string name = "BevelledBox");
    // A bevelled box whose top (+y), sides and bottom take their own tints, so that its edges read under flat light.
    static std::shared_ptr<Mesh> ShadedBox(glm::vec3 size, float bevel, int segments, Color32 top, Color32 sides,
                                           Color32 bottom, std::string name = "ShadedBox");
    // A bevelled slab (width x, height y, thickness z) whose two big faces (+z and -z) carry pattern in accent over
    // body; colours are baked. Plain slabs are the bevelled box in the body colour.
    static std::shared_ptr<Mesh> PatternedSlab(glm::vec3 size, float bevel, int segments, FacePattern pattern,
                                               Color body, Color accent, std::string name = "Slab");
    // A cylinder along axis whose elliptic cross-section fills the other two sides of size; segments around (3 or more,
    // rounded up to a multiple of 4 here and in the other round shapes).
    static std::shared_ptr<Mesh> Cylinder(glm::vec3 size, Axis axis, int segments, Color32 tint = WHITE,
                                          std::string name = "Cylinder");
    // A coin: a disc along z (faces toward -z and +z) with a lighter rim around a shaded centre on both faces.
    static std::shared_ptr<Mesh> Coin(glm::vec3 size, int segments, std::string name = "Coin");
    // A washer along axis: a cylinder with a round hole of holeFraction (0 < f < 1) of its diameter.
    static std::shared_ptr<Mesh> Ring(glm::vec3 size, float holeFraction, Axis axis, int segments, Color32 tint = WHITE,
                                      std::string name = "Ring");
    // A key standing up (taller than wide): a ring bow at the top, a shaft down to the bottom, two teeth on +x.
    static std::shared_ptr<Mesh> Key(glm::vec3 size, int segments, std::string name = "Key");
    // A chest: a body, a lid as wide and deep as the whole, and a dark lock on the -z (front) side.
    static std::shared_ptr<Mesh> Chest(glm::vec3 size, float bevel, std::string name = "Chest");
    // A flat plane in x and z (normal +y, no thickness) of cells.x by cells.y squares alternating first and second.
    static std::shared_ptr<Mesh> CheckerPlane(glm::vec2 size, glm::ivec2 cells, Color32 first, Color32 second,
                                              std::string name = "Checker");
    // A floor slab with bevelled edges whose top is laid in square tiles of tileSize alternating first and second;
    // gridOrigin is where the slab's centre lies in the tile grid (x, z), so that neighbouring slabs line up. Sides
    // take the side tint. Slabs overlapping in one plane flicker where their tiles differ: for floors laid edge to
    // edge.
    static std::shared_ptr<Mesh> Tiles(glm::vec3 size, float tileSize, glm::vec2 gridOrigin, float bevel, Color32 first,
                                       Color32 second, Color32 side, std::string name = "Tiles");
    // Appends part to mesh, moved by offset.
    static void Append(Mesh& mesh, const Mesh& part, glm::vec3 offset = glm::vec3(0.0f));

    // The tint that leaves the material's colour as it is.
    static constexpr Color32 WHITE{255, 255, 255, 255};
};

}  // namespace engine
