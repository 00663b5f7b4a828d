/*
 * Derives an element's rectangle on demand from its anchors, pivot, size delta and parent, with
 * the Transform's local position as the one record of where the pivot lies. The anchored position
 * is not stored, so changing anchors, pivot or size would shift it here and in the elements below.
 * The setters therefore go through ChangeLayout, which saves the anchored positions of the
 * subtree, applies the change and writes them back. Sizes are resolved up the parent chain at each
 * call.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

namespace {
using Saved = std::vector<std::pair<RectTransform*, glm::vec2>>;

void SaveSubtree(const Transform& t, Saved& out) {
    for (Transform* child : t.children()) {
        RectTransform* rt = child->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;  // a plain object in between sees a parent rectangle of zero: not affected
        out.emplace_back(rt, rt->anchoredPosition());
        SaveSubtree(*child, out);
    }
}
}  // namespace

RectTransform& RectTransform::On(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

template <typename F>
void RectTransform::ChangeLayout(F&& change) {
    // Parents come before their children, so restoring in order sees each parent already settled.
    Saved saved;
    saved.emplace_back(this, anchoredPosition());
    SaveSubtree(transform(), saved);
    change();
    for (auto& [rt, position] : saved) rt->setAnchoredPosition(position);
}

void RectTransform::setAnchorMin(glm::vec2 v) {
    ChangeLayout([&] { _anchorMin = v; });
}
void RectTransform::setAnchorMax(glm::vec2 v) {
    ChangeLayout([&] { _anchorMax = v; });
}
void RectTransform::setPivot(glm::vec2 v) {
    ChangeLayout([&] { _pivot = v; });
}
void RectTransform::setSizeDelta(glm::vec2 v) {
    ChangeLayout([&] { _sizeDelta = v; });
}
void RectTransform::Stretch() {
    ChangeLayout([&] {
        _anchorMin = glm::vec2(0.0f);
        _anchorMax = glm::vec2(1.0f);
        _sizeDelta = glm::vec2(0.0f);
    });
    // This has to follow ChangeLayout, which has just put the old anchored position back; zeroing
    // it inside the change would be undone.
    setAnchoredPosition(glm::vec2(0.0f));
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// The result is in the parent's local space, whose origin is the parent's pivot. Under a parent
// 200 wide with pivot 0.5, anchors 0 and 1 and an own pivot of 0.25 give x = -100 + 200 * 0.25 =
// -50.
glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return glm::vec2(0.0f);
    const Rect pr = parent->rect();
    return pr.min() + pr.size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition()) - AnchorReference();
}

// Only x and y follow the layout; the local z is carried over unchanged.
void RectTransform::setAnchoredPosition(glm::vec2 p) {
    const glm::vec3 local = transform().localPosition();
    const glm::vec2 xy = AnchorReference() + p;
    transform().setLocalPosition(glm::vec3(xy, local.z));
}

// Under a parent 200 wide, anchors 0 and 1 with a size delta of -20 give 180. Equal anchors, or no
// parent rectangle, leave the size delta alone.
glm::vec2 RectTransform::size() const {
    const RectTransform* parent = parentRect();
    const glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.0f);
    return parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    const glm::vec2 min = -s * _pivot;
    return Rect{min.x, min.y, s.x, s.y};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = transform().localToWorldMatrix();
    auto world = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {world(r.xMin(), r.yMin()), world(r.xMin(), r.yMax()), world(r.xMax(), r.yMax()), world(r.xMax(), r.yMin())};
}

Rect RectTransform::worldRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 min(corners[0]);
    glm::vec2 max(corners[0]);
    // Under rotation or a negative scale any corner may be the extreme one, so all four are
    // compared.
    for (const auto& c : corners) {
        min = glm::min(min, glm::vec2(c));
        max = glm::max(max, glm::vec2(c));
    }
    return Rect::MinMax(min, max);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    // Testing in local space keeps the hit area exact for a rotated element, where worldRect would
    // be too large.
    const glm::vec3 local = transform().InverseTransformPoint(glm::vec3(screenPoint, 0.0f));
    return rect().Contains(glm::vec2(local));
}

}  // namespace engine::ui
