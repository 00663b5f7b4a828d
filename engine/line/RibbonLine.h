#pragma once
// A drawn line: an object of its own (MeshFilter and MeshRenderer) whose mesh is the ribbon through a point list
// that the owner keeps and changes (shared, not copied). Draw3D rebuilds the mesh for the current points and
// options, measured in a reference camera's pixels. Destroying the line destroys its object.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Weak.h"
#include "engine/line/LineType.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Transform;
struct Mesh;
}  // namespace engine

namespace engine::line {

class RibbonLine {
public:
    // Makes the object `name` under `parent` (or at the root of the running engine's active scene). `points`
    // must outlive the line. A negative line width throws ArgumentOutOfRangeError("lineWidth").
    RibbonLine(std::string name, std::vector<glm::vec3>& points, std::string_view texture, float lineWidth,
               LineType lineType, Joins joins, Transform* parent = nullptr);
    ~RibbonLine();
    RibbonLine(const RibbonLine&) = delete;
    RibbonLine& operator=(const RibbonLine&) = delete;

    // The line's object, or null once it has been destroyed (with its scene or its parent).
    GameObject* gameObject() const noexcept { return _object.get(); }
    std::vector<glm::vec3>& points() const noexcept { return _points; }
    // The ribbon as last drawn, in the line object's local space.
    const Mesh& mesh() const noexcept { return *_mesh; }
    const Material& material() const noexcept { return *_material; }

    // The texture's resource path ("" for none), given to the line's material.
    const std::string& texture() const noexcept;
    void setTexture(std::string_view texture);
    // Width in pixels of the reference camera; negative or NaN throws ArgumentOutOfRangeError("lineWidth").
    float lineWidth() const noexcept { return _lineWidth; }
    void setLineWidth(float width);
    LineType lineType() const noexcept { return _lineType; }
    void setLineType(LineType type) noexcept { _lineType = type; }
    Joins joins() const noexcept { return _joins; }
    void setJoins(Joins joins) noexcept { _joins = joins; }
    // 0 stretches the texture once along the line; s > 0 repeats it every s widths. Negative or NaN throws
    // ArgumentOutOfRangeError("textureScale").
    float textureScale() const noexcept { return _textureScale; }
    void setTextureScale(float scale);

    // The colour of the whole line (and of segments added later).
    Color32 color() const noexcept { return _color; }
    void SetColor(Color32 color);
    // The colour of one segment of the current points; outside them throws ArgumentOutOfRangeError("index").
    void SetColor(Color32 color, int index);
    // The colour segment `index` is drawn in.
    Color32 GetColor(int index) const;

    // The camera widths are measured in; without one (or once it is gone) the ribbon faces up (+y) and one
    // pixel is one world unit.
    Camera* referenceCamera() const noexcept { return _camera.get(); }
    void setReferenceCamera(Camera* camera) noexcept { _camera = Weak<Camera>(camera); }

    // Rebuilds the mesh from the points and options; nothing once the object is gone.
    void Draw3D();
    // The point at that distance along the drawn segments, clamped to the ends; (0, 0, 0) without points.
    glm::vec3 GetPointAtLength(float distance) const;
    // The summed length of the drawn segments.
    float GetLength() const;

private:
    std::size_t segmentCount() const;

    std::vector<glm::vec3>& _points;
    Weak<GameObject> _object;
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    Weak<Camera> _camera;
    float _lineWidth = 1.0f;
    LineType _lineType;
    Joins _joins;
    float _textureScale = 0.0f;
    Color32 _color{255, 255, 255, 255};
    // Per segment of the points as last drawn or coloured; new segments take _color.
    std::vector<Color32> _colors;
};

}  // namespace engine::line
