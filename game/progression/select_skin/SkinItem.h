#pragma once
// The selectable frame of a skin cell in the shop: the skin's code and the frame image, coloured while the skin is
// the applied one. It also answers whether a screen position lies on the cell.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Color.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui

namespace clackway {

class SkinItem : public CanvasElement {
public:
    // The frame of the applied skin, and of every other.
    static constexpr engine::Color SelectItemColor{234.0f / 255.0f, 67.0f / 255.0f, 126.0f / 255.0f, 1.0f};
    static constexpr engine::Color UnSelectItemColor{1.0f, 1.0f, 1.0f, 1.0f};

    const std::string& skinCode() const noexcept { return _skinCode; }
    void setSkinCode(std::string code) { _skinCode = std::move(code); }
    // The frame image (wired by the cell template); the colour calls do nothing without one.
    void setFrame(engine::ui::Image* frame) noexcept { _frame = frame; }
    engine::ui::Image* frame() const noexcept { return _frame; }

    void SelectItem();
    void DeselectItem();

    // Whether the screen position lies on this element's rectangle, seen the way the canvas draws it: lower edges
    // included, upper edges excluded; a world-space canvas measures from the screen's origin.
    bool IsCollideObject(glm::vec2 position, const engine::ui::Canvas& canvas);

private:
    std::string _skinCode;
    engine::ui::Image* _frame = nullptr;
};

}  // namespace clackway
