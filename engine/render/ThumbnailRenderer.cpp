#include "engine/render/ThumbnailRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

namespace {

// Far below any stage, so that no other camera sees the model.
constexpr glm::vec3 STAGE_POSITION{0.0f, -10000.0f, 0.0f};
// Over every camera of the game.
constexpr float CAMERA_DEPTH = 1.0e6f;

void SetLayerInChildren(Transform& transform, std::int32_t layer) {
    transform.gameObject().setLayer(layer);
    for (Transform* child : transform.children()) SetLayerInChildren(*child, layer);
}

// Holds the UI's drawing off for as long as it lives.
struct UiHold {
    explicit UiHold(ui::UiSystem* ui) : ui(ui), was(ui && ui->drawingHeld()) {
        if (ui) ui->setDrawingHeld(true);
    }
    ~UiHold() {
        if (ui) ui->setDrawingHeld(was);
    }
    ui::UiSystem* ui;
    bool was;
};

// The frame's middle square (rows top to bottom, as read back) box-filtered down to size × size, rows bottom to top.
ui::SpriteImage CropSquare(const std::vector<std::uint8_t>& frame, glm::ivec2 frameSize, int size) {
    const int side = std::min(frameSize.x, frameSize.y);
    const int x0 = (frameSize.x - side) / 2, y0 = (frameSize.y - side) / 2;
    ui::SpriteImage image;
    image.width = image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        // Source rows of this output row; output row 0 is the picture's bottom.
        const int top = y0 + (size - 1 - y) * side / size, bottom = std::max(top + 1, y0 + (size - y) * side / size);
        for (int x = 0; x < size; ++x) {
            const int left = x0 + x * side / size, right = std::max(left + 1, x0 + (x + 1) * side / size);
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            for (int sy = top; sy < bottom; ++sy)
                for (int sx = left; sx < right; ++sx) {
                    const std::size_t i = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(frameSize.x) +
                                           static_cast<std::size_t>(sx)) *
                                          4;
                    for (int c = 0; c < 3; ++c) sum[c] += frame[i + static_cast<std::size_t>(c)];
                    ++count;
                }
            const std::size_t o =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c)
                image.rgba[o + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(sum[c] / count);
            image.rgba[o + 3] = 255;
        }
    }
    return image;
}

}  // namespace

ThumbnailRenderer::ThumbnailRenderer(RenderSystem& renderer, ui::UiSystem* ui, std::int32_t layer)
    : _renderer(renderer), _ui(ui), _layer(layer) {}

ui::SpriteImage ThumbnailRenderer::Render(const Prefab& model, const Shot& shot) {
    GameObject& stage = GameObject::Create("ThumbnailStage");
    stage.transform().setPosition(STAGE_POSITION);
    Instantiate(model, &stage.transform());
    SetLayerInChildren(stage.transform(), _layer);

    GameObject& cameraObject = GameObject::Create("ThumbnailCamera", &stage.transform());
    cameraObject.setLayer(_layer);
    cameraObject.transform().setEulerAngles({shot.pitch, shot.yaw, 0.0f});
    cameraObject.transform().setPosition(STAGE_POSITION + shot.target -
                                         cameraObject.transform().forward() * shot.distance);
    auto& camera = cameraObject.AddComponent<Camera>();
    // The picture is the frame's middle square: widen the frame's (vertical) view so that the square sees the
    // shot's field of view, whatever the screen's shape.
    const glm::vec2 screen = _ui ? _ui->screenSize() : glm::vec2(_renderer.frameSize());
    const float tallness = screen.x > 0.0f && screen.y > screen.x ? screen.y / screen.x : 1.0f;
    camera.setFieldOfView(glm::degrees(2.0f * std::atan(std::tan(glm::radians(shot.fieldOfView) * 0.5f) * tallness)));
    camera.setDepth(CAMERA_DEPTH);
    camera.setClearFlags(Camera::ClearFlags::SolidColor);
    camera.setBackgroundColor(shot.background);
    camera.setCullingMask(1u << static_cast<std::uint32_t>(_layer));

    std::vector<std::uint8_t> frame;
    glm::ivec2 frameSize{0};
    {
        const UiHold hold(_ui);
        _renderer.OnRender();
        frame = _renderer.ReadPixels();
        frameSize = _renderer.frameSize();
    }
    // Gone from the next shot at once; destroyed at the end of the frame.
    stage.SetActive(false);
    Destroy(stage);
    if (frame.empty() || frameSize.x <= 0 || frameSize.y <= 0 || shot.size <= 0) return {};
    return CropSquare(frame, frameSize, shot.size);
}

}  // namespace engine::render
