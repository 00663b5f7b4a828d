/*
 * Draws a list of world points as a ribbon whose width is measured through one reference camera
 * shared by all lines. Initialize makes the camera before the line object, which takes it as its
 * reference. Point edits and most setters change only stored fields; LateUpdate then brings the
 * camera size and the options up to date and redraws. Code that uses the line object checks for it
 * first, so fields may be set before Initialize.
 */
#include "game/player/Line3D.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Weak.h"
#include "engine/line/Bezier.h"
#include "engine/line/RibbonLine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

namespace clackway {

namespace {

// Shared by every line; a weak handle, so that a camera gone with its engine is made again.
engine::Weak<engine::Camera>& SharedCamera() {
    static engine::Weak<engine::Camera> camera;
    return camera;
}

// The nudge that keeps a vertical step from stacking two points.
constexpr float STACKED_POINT_NUDGE = 0.0001f;
constexpr float LINE_CAMERA_DEPTH = -100.0f;

float CheckedNonNegative(float value, const char* name) {
    // NaN needs its own test because every ordered comparison with it is false; zero passes.
    if (std::isnan(value) || value < 0.0f) throw engine::ArgumentOutOfRangeError(name, "must be zero or more");
    return value;
}

// The reference camera measures pixels on the screen the widths are computed for.
void MatchScreen(engine::Camera& camera) {
    // Rounded to whole pixels, so a height of 1079.6 matches a camera already set to 1080.
    const int width = static_cast<int>(std::lround(engine::ui::Screen::width()));
    const int height = static_cast<int>(std::lround(engine::ui::Screen::height()));
    if (camera.pixelWidth() != width || camera.pixelHeight() != height) camera.setPixelSize(width, height);
}

}  // namespace

// Defined here, where RibbonLine is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
Line3D::Line3D() = default;
Line3D::~Line3D() = default;

engine::Camera* Line3D::LineCamera() {
    return SharedCamera().get();
}

engine::Camera& Line3D::CreateCamera() {
    if (engine::Camera* existing = LineCamera()) return *existing;
    engine::GameObject& object = engine::GameObject::Create("LineCamera");
    object.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    object.transform().setPosition({0.0f, CameraSize * 0.5f, 0.0f});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.setOrthographic(true);
    camera.setOrthographicSize(CameraSize);
    camera.setDepth(LINE_CAMERA_DEPTH);
    MatchScreen(camera);
    camera.setEnabled(false);
    if (engine::Engine* running = engine::Engine::Current()) running->sceneManager().DontDestroyOnLoad(object);
    SharedCamera() = engine::Weak<engine::Camera>(&camera);
    return camera;
}

void Line3D::Initialize() {
    if (_line) return;
    engine::Camera& camera = CreateCamera();
    _line = std::make_unique<engine::line::RibbonLine>("LineMesh", _points, _texture, pixelWidth(), _lineType, _joins,
                                                       &transform());
    _line->gameObject()->setLayer(gameObject().layer());
    _line->setReferenceCamera(&camera);
    _line->SetColor(_color.ToColor32());
}

void Line3D::setWidth(float width) {
    _width = CheckedNonNegative(width, "width");
}

void Line3D::setTextureScale(float scale) {
    _textureScale = CheckedNonNegative(scale, "textureScale");
}

float Line3D::pixelWidth() const {
    // With CameraSize 1000 the divisor is 2000, so width 10 on a screen 1000 high gives 10 * 1000
    // / 2000 = 5 pixels.
    return _width * engine::ui::Screen::height() / (CameraSize * 2.0f);
}

void Line3D::setColor(const engine::Color& color) {
    // The field and the line object take the same quantised value, so color() agrees with what the
    // line was given.
    const engine::Color32 quantised = color.ToColor32();
    if (_line) _line->SetColor(quantised);
    _color = engine::Color(quantised);
}

void Line3D::AddPoint(glm::vec3 point) {
    // Only the last stored point is compared: three adds at x = 0 with equal z store 0, 0.0001 and
    // 0, as the third already differs from its neighbour.
    if (!_points.empty() && _points.back().x == point.x && _points.back().z == point.z) point.x += STACKED_POINT_NUDGE;
    _points.push_back(point);
}

void Line3D::AddPoints(std::span<const glm::vec3> points) {
    for (const glm::vec3& p : points) AddPoint(p);
}

void Line3D::RemovePointAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _points.size()) throw engine::ArgumentOutOfRangeError("index");
    _points.erase(_points.begin() + index);
}

void Line3D::MakeCurve(glm::vec3 anchor1, glm::vec3 control1, glm::vec3 anchor2, glm::vec3 control2, int segments) {
    if (segments < 1) throw engine::ArgumentOutOfRangeError("segments", "a curve needs at least one segment");
    // Sized before the call, which fills the points in place: 4 segments make 5 points. Casting
    // before adding 1 keeps the largest int from overflowing.
    _points.assign(static_cast<std::size_t>(segments) + 1, glm::vec3(0.0f));
    engine::line::MakeCurve(_points, anchor1, control1, anchor2, control2);
}

glm::vec3 Line3D::GetPointAtLength(float distance) const {
    return _line ? _line->GetPointAtLength(distance) : glm::vec3(0.0f);
}

void Line3D::LateUpdate() {
    if (!_line || !_line->gameObject()) return;
    if (engine::Camera* camera = LineCamera()) {
        // Repeated each frame because pixelWidth reads the current screen height, and the camera
        // must measure on that same screen.
        MatchScreen(*camera);
        _line->setReferenceCamera(camera);
    }
    _line->setTexture(_texture);
    _line->setLineWidth(pixelWidth());
    _line->setLineType(_lineType);
    _line->setJoins(_joins);
    _line->SetColor(_color.ToColor32());
    _line->setTextureScale(_textureScale);
    _line->Draw3D();
}

void Line3D::OnDestroy() {
    _line.reset();
}

}  // namespace clackway
