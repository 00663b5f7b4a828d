#pragma once
// The row of page dots under the shop's pages: one dot per page, the shown page's dot lit.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"
#include "game/flow/CanvasElement.h"

namespace engine::ui {
class Image;
}

namespace clackway {

class PageControl : public CanvasElement {
public:
    static constexpr engine::Color OnColor{76.0f / 255.0f, 168.0f / 255.0f, 248.0f / 255.0f, 1.0f};
    static constexpr engine::Color OffColor{184.0f / 255.0f, 206.0f / 255.0f, 208.0f / 255.0f, 1.0f};

    // The dot template: a prefab whose root carries an Image (set by the scene builder).
    void setDotTemplate(engine::Prefab dot) { _dotTemplate = std::move(dot); }

    std::int32_t count() const noexcept { return _count; }
    // Replaces the dots with `count` fresh ones under this control; the first one is lit.
    void setCount(std::int32_t count);
    std::int32_t index() const noexcept { return _index; }
    // Lights the dot at index and dims every other (an index outside the row dims them all).
    void setIndex(std::int32_t index);

    const std::vector<engine::ui::Image*>& dots() const noexcept { return _dots; }

private:
    engine::Prefab _dotTemplate;
    std::vector<engine::ui::Image*> _dots;
    std::int32_t _count = 0;
    std::int32_t _index = 0;
};

}  // namespace clackway
