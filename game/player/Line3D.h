#pragma once
// The stage's guide line: holds its points (world space) and draws them as a textured ribbon of constant width
// measured in a shared top-down reference camera, so that `width` is in world units of that camera. The line
// object ("LineMesh") is made at Initialize under this component's object and redrawn every frame after Update.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/line/LineType.h"

namespace engine {
class Camera;
}
namespace engine::line {
class RibbonLine;
}

namespace clackway {

class Line3D : public engine::Component, public engine::di::IInitializable {
public:
    // Size of the reference camera; also the scale of the width conversion.
    static constexpr float CameraSize = 1000.0f;

    Line3D();
    ~Line3D() override;

    // The reference camera shared by all lines, or null before the first line made it (or once it is gone).
    static engine::Camera* LineCamera();
    // The shared reference camera, made first when there is none: "LineCamera", looking straight down from
    // (0, CameraSize / 2, 0), orthographic of size CameraSize, depth -100, disabled (it only measures widths),
    // kept across scene loads.
    static engine::Camera& CreateCamera();

    // Makes the reference camera if needed and the line object; does nothing when the line object exists.
    void Initialize() override;

    // The texture along the line ("" for none), its width in world units of the reference camera, the line type,
    // the join style and the texture repetition (set by the scene builder).
    const std::string& texture() const noexcept { return _texture; }
    void setTexture(std::string texture) { _texture = std::move(texture); }
    float width() const noexcept { return _width; }
    // Negative or NaN throws ArgumentOutOfRangeError("width").
    void setWidth(float width);
    engine::line::LineType lineType() const noexcept { return _lineType; }
    void setLineType(engine::line::LineType type) noexcept { _lineType = type; }
    engine::line::Joins joins() const noexcept { return _joins; }
    void setJoins(engine::line::Joins joins) noexcept { _joins = joins; }
    float textureScale() const noexcept { return _textureScale; }
    // Negative or NaN throws ArgumentOutOfRangeError("textureScale").
    void setTextureScale(float scale);

    // The width in pixels: width x screen height / (CameraSize x 2).
    float pixelWidth() const;
    engine::Color color() const noexcept { return _color; }
    // Stores the colour as its 8-bit form and gives it to the line object.
    void setColor(const engine::Color& color);

    std::span<const glm::vec3> points() const noexcept { return _points; }
    // Appends the point; one with the same x and z as the last point gets x + 0.0001 first, so a vertical step
    // never stacks two points exactly above each other (the top-down ribbon would have no side there).
    void AddPoint(glm::vec3 point);
    void AddPoints(std::span<const glm::vec3> points);
    // Outside the list throws ArgumentOutOfRangeError("index").
    void RemovePointAt(int index);
    void Clear() { _points.clear(); }
    // Replaces the points with a cubic Bezier from anchor1 to anchor2 sampled at segments + 1 evenly spaced
    // parameters; segments below 1 throws ArgumentOutOfRangeError("segments").
    void MakeCurve(glm::vec3 anchor1, glm::vec3 control1, glm::vec3 anchor2, glm::vec3 control2, int segments);
    // The point at that distance along the drawn line; (0, 0, 0) before Initialize.
    glm::vec3 GetPointAtLength(float distance) const;

    // The line object, null before Initialize.
    engine::line::RibbonLine* line() const noexcept { return _line.get(); }

    // Passes the options to the line object again and redraws it.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::vector<glm::vec3> _points;
    std::string _texture;
    float _width = 1.0f;
    engine::line::LineType _lineType = engine::line::LineType::Continuous;
    engine::line::Joins _joins = engine::line::Joins::Weld;
    engine::Color _color = engine::Color::Gray();
    float _textureScale = 0.0f;
    std::unique_ptr<engine::line::RibbonLine> _line;
};

}  // namespace clackway
