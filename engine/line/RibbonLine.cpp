/*
 * Ties a mesh, a material and a scene object to a point list owned elsewhere, and regenerates the
 * geometry only in Draw3D. Width, type, joins, scale and colour edits just store values until
 * then, while a texture change goes to the material at once. The colour list may lag behind the
 * point list between draws, so index checks use the current segment count and segments without an
 * entry fall back to the line's colour.
 */
#include "engine/line/RibbonLine.h"

#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/line/Ribbon.h"
#include "engine/render/Camera.h"

namespace engine::line {

namespace {
constexpr const char* LINE_SHADER = "unlit";

// NaN needs its own test because every ordered comparison with it is false, so `value < 0` alone
// would let it through.
float CheckedNonNegative(float value, const char* name) {
    if (std::isnan(value) || value < 0.0f) throw ArgumentOutOfRangeError(name, "must be zero or more");
    return value;
}
}  // namespace

// The width is checked in the initialiser list, before the scene object is created, so a rejected
// width leaves nothing behind in the scene.
RibbonLine::RibbonLine(std::string name, std::vector<glm::vec3>& points, std::string_view texture, float lineWidth,
                       LineType lineType, Joins joins, Transform* parent)
    : _points(points),
      _mesh(std::make_shared<Mesh>()),
      _material(std::make_shared<Material>("Line", LINE_SHADER)),
      _lineWidth(CheckedNonNegative(lineWidth, "lineWidth")),
      _lineType(lineType),
      _joins(joins) {
    // Must come before Create, which takes `name` by move.
    _mesh->name = name;
    _material->setMainTexture(std::string(texture));
    GameObject& object = GameObject::Create(std::move(name), parent);
    object.AddComponent<MeshFilter>(_mesh);
    object.AddComponent<MeshRenderer>(_material).setCastShadows(false);
    _object = Weak<GameObject>(&object);
}

RibbonLine::~RibbonLine() {
    // A scene or parent may have destroyed the object first; the weak reference then yields null
    // and there is nothing left to do.
    if (GameObject* object = _object.get()) Destroy(*object);
}

const std::string& RibbonLine::texture() const noexcept {
    return _material->mainTexture();
}

void RibbonLine::setTexture(std::string_view texture) {
    // Called every frame by owners that pass their options again: only a real change touches the string.
    if (_material->mainTexture() != texture) _material->setMainTexture(std::string(texture));
}

void RibbonLine::setLineWidth(float width) {
    _lineWidth = CheckedNonNegative(width, "lineWidth");
}

void RibbonLine::setTextureScale(float scale) {
    _textureScale = CheckedNonNegative(scale, "textureScale");
}

std::size_t RibbonLine::segmentCount() const {
    return SegmentCount(_lineType, _points.size());
}

void RibbonLine::SetColor(Color32 color) {
    _color = color;
    // Overwrites colours given to single segments too; segments without an entry read _color
    // anyway.
    std::fill(_colors.begin(), _colors.end(), color);
}

void RibbonLine::SetColor(Color32 color, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= segmentCount()) throw ArgumentOutOfRangeError("index");
    // The list grows to the full count in one go: with five continuous points and an empty list,
    // colouring index 2 makes four entries, the other three holding _color.
    if (_colors.size() < segmentCount()) _colors.resize(segmentCount(), _color);
    _colors[static_cast<std::size_t>(index)] = color;
}

Color32 RibbonLine::GetColor(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= segmentCount()) throw ArgumentOutOfRangeError("index");
    const auto i = static_cast<std::size_t>(index);
    return i < _colors.size() ? _colors[i] : _color;
}

void RibbonLine::Draw3D() {
    GameObject* object = _object.get();
    if (!object) return;
    const std::size_t count = segmentCount();
    // Segments that went away forget their colour; new ones take the line's.
    _colors.resize(count, _color);
    const Camera* camera = _camera.get();
    const LineView view = camera ? LineView::FromCamera(*camera) : LineView{};
    const RibbonStyle style{_lineWidth, _lineType, _joins, _textureScale};
    // The points are in world space but the mesh hangs under the object's transform, so the matrix
    // is taken afresh at each draw.
    BuildRibbon(*_mesh, _points, std::span<const Color32>(_colors.data(), count), style, view,
                object->transform().worldToLocalMatrix());
}

glm::vec3 RibbonLine::GetPointAtLength(float distance) const {
    return PointAtLength(_points, _lineType, distance);
}

float RibbonLine::GetLength() const {
    return Length(_points, _lineType);
}

}  // namespace engine::line
