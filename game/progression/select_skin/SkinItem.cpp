#include "game/progression/select_skin/SkinItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace clackway {

void SkinItem::SelectItem() {
    if (_frame) _frame->setColor(SelectItemColor);
}

void SkinItem::DeselectItem() {
    if (_frame) _frame->setColor(UnSelectItemColor);
}

bool SkinItem::IsCollideObject(glm::vec2 position, const engine::ui::Canvas& canvas) {
    // Screen-space canvases place their elements in screen pixels (ours have no separate camera to project
    // through); a world-space canvas has no screen placement to speak of.
    const glm::vec3 world = transform().position();
    const glm::vec2 origin = canvas.renderMode() == engine::ui::Canvas::RenderMode::WorldSpace
                                 ? glm::vec2(0.0f)
                                 : glm::vec2(world.x, world.y);
    // The rectangle is in the element's own units; scaled into pixels so that the hit area matches what is drawn
    // whatever the canvas scale factor.
    const engine::ui::Rect rect = rectTransform().rect();
    const glm::vec3 scale = transform().lossyScale();
    const glm::vec2 min = origin + glm::vec2(rect.xMin() * scale.x, rect.yMin() * scale.y);
    const glm::vec2 max = origin + glm::vec2(rect.xMax() * scale.x, rect.yMax() * scale.y);
    return min.x <= position.x && position.x < max.x && min.y <= position.y && position.y < max.y;
}

}  // namespace clackway
