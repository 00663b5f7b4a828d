#pragma once
// A view into the world from its object's pose: looks along the object's +z with y up (left-handed), through a
// perspective or orthographic projection onto a screen of a given pixel size. Headless it only answers the
// projection questions (matrices, frustum planes, world-to-screen and back); the window renderer draws through it.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera final : public Component {
public:
    // What the camera clears its target to before drawing.
    enum class ClearFlags : std::int32_t { Skybox, SolidColor, Depth, Nothing };

    // Headless screens start at a portrait phone's size until the window or a test sets another.
    static constexpr int DEFAULT_PIXEL_WIDTH = 1080;
    static constexpr int DEFAULT_PIXEL_HEIGHT = 1920;
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    Camera() { ListAs<Camera>(); }

    // The first active and enabled camera tagged "MainCamera" in the loaded scenes, or null.
    static Camera* main();

    // Vertical field of view in degrees (perspective); outside (0, 180) throws ArgumentOutOfRangeError.
    float fieldOfView() const noexcept { return _fieldOfView; }
    void setFieldOfView(float degrees);
    bool orthographic() const noexcept { return _orthographic; }
    void setOrthographic(bool orthographic) noexcept { _orthographic = orthographic; }
    // Half the view's height in world units (orthographic); not positive throws ArgumentOutOfRangeError.
    float orthographicSize() const noexcept { return _orthographicSize; }
    void setOrthographicSize(float size);
    // Distances along the view direction; near must be positive and far beyond it when the matrices are made.
    float nearClipPlane() const noexcept { return _near; }
    void setNearClipPlane(float distance) noexcept { _near = distance; }
    float farClipPlane() const noexcept { return _far; }
    void setFarClipPlane(float distance) noexcept { _far = distance; }

    // Width over height: set explicitly, or else the pixel size's.
    float aspect() const noexcept;
    // Not positive throws ArgumentOutOfRangeError("aspect").
    void setAspect(float aspect);
    // Follows the pixel size again.
    void ResetAspect() noexcept { _aspect.reset(); }
    int pixelWidth() const noexcept { return _pixelWidth; }
    int pixelHeight() const noexcept { return _pixelHeight; }
    // The size of the screen the camera draws to; not positive throws ArgumentOutOfRangeError.
    void setPixelSize(int width, int height);

    Color backgroundColor() const noexcept { return _backgroundColor; }
    void setBackgroundColor(Color color) noexcept { _backgroundColor = color; }
    ClearFlags clearFlags() const noexcept { return _clearFlags; }
    void setClearFlags(ClearFlags flags) noexcept { _clearFlags = flags; }
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth() const noexcept { return _depth; }
    void setDepth(float depth) noexcept { _depth = depth; }
    // The layers drawn, one bit per layer.
    std::uint32_t cullingMask() const noexcept { return _cullingMask; }
    void setCullingMask(std::uint32_t mask) noexcept { _cullingMask = mask; }

    // View space to clip space (OpenGL clip depth −w..w); left-handed, +z into the screen.
    glm::mat4 projectionMatrix() const;
    // World to view space: the object's rotation and position undone (its scale is ignored).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    // projectionMatrix × worldToCameraMatrix.
    glm::mat4 worldToProjectionMatrix() const;

    // Screen points are in pixels from the bottom left, z the distance in front of the camera along its view.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // Viewport points run 0..1 across the screen from the bottom left, z as for screen points.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // The world point at screen (x, y) that lies z units in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    // The ray from the near plane through the screen point (z ignored): away from the camera's position in
    // perspective, along the view direction in orthographic.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

private:
    // The view-space point at viewport (x, y) and depth z.
    glm::vec3 ViewportToCameraPoint(glm::vec3 viewport) const;

    float _fieldOfView = 60.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    std::optional<float> _aspect;
    int _pixelWidth = DEFAULT_PIXEL_WIDTH;
    int _pixelHeight = DEFAULT_PIXEL_HEIGHT;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    ClearFlags _clearFlags = ClearFlags::Skybox;
    float _depth = -1.0f;
    std::uint32_t _cullingMask = 0xFFFFFFFFu;
};

}  // namespace engine
