/*
 * Builds a row of dots from a template and recolours them as the page changes; setCount must run
 * first, as setIndex only colours existing dots.
 */
#include "game/progression/select_skin/PageControl.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace clackway {

void PageControl::setCount(std::int32_t count) {
    if (count < 0) throw engine::ArgumentOutOfRangeError("count");
    for (engine::ui::Image* dot : _dots) engine::Destroy(dot->gameObject());
    _dots.clear();
    _count = count;
    for (std::int32_t i = 0; i < count; ++i) {
        engine::GameObject& object = engine::Instantiate(_dotTemplate, &transform());
        engine::ui::Image* image = object.GetComponent<engine::ui::Image>();
        if (!image) throw engine::InvalidOperationError("The page dot template has no Image");
        _dots.push_back(image);
    }
    if (!_dots.empty()) _dots.front()->setColor(OnColor);
}

void PageControl::setIndex(std::int32_t index) {
    _index = index;
    for (engine::ui::Image* dot : _dots) dot->setColor(OffColor);
    // With 3 dots, 0 to 2 light one, while -1 or 3 leaves the row dim. The sign is tested before
    // the cast, which would turn -1 into a huge number.
    if (index >= 0 && static_cast<std::size_t>(index) < _dots.size())
        _dots[static_cast<std::size_t>(index)]->setColor(OnColor);
}

}  // namespace clackway
