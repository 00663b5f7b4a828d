/*
 * Keeps a tree of local poses and derives world values from it on demand. World positions and
 * rotations are converted to local ones through the parent before they are stored, and pose writes
 * end in PoseWritten, which marks kept matrices stale and lists the attached watch links.
 * localToWorldMatrix rebuilds a stale matrix from the parent's, so a valid matrix implies valid
 * ancestors. Watch links sit on two intrusive lists, one per Transform and one per watch, and must
 * leave both before they go.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Divides per component, with 0 where the divisor is 0 instead of infinity or NaN: (2, 3, 4) by
// (2, 0, 8) gives (1, 0, 0.5).
glm::vec3 SafeDivide(glm::vec3 a, glm::vec3 b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = b[i] == 0.0f ? 0.0f : a[i] / b[i];
    return r;
}

}  // namespace

void PoseWatchLink::Attach(PoseWatch& watch, Transform& transform, void* owner) noexcept {
    // A link serves one Transform at a time, so attaching again moves it. It is not listed in the
    // watch until the next pose write.
    Detach();
    _watch = &watch;
    _transform = &transform;
    _owner = owner;
    _nextOnTransform = transform._watchLink;
    transform._watchLink = this;
}

void PoseWatchLink::Detach() noexcept {
    // Must come before _watch is cleared: taking off the first listed link rewrites the watch's
    // head.
    Forget();
    if (_transform) {
        // Walking the pointers that lead to each link lets the head and a middle link be removed
        // by the same assignment.
        for (PoseWatchLink** at = &_transform->_watchLink; *at; at = &(*at)->_nextOnTransform) {
            if (*at != this) continue;
            *at = _nextOnTransform;
            break;
        }
    }
    _nextOnTransform = nullptr;
    _transform = nullptr;
    _watch = nullptr;
}

void PoseWatchLink::List() noexcept {
    // A link already listed stays where it is, so several writes between two drains give one
    // entry. New entries go to the front, so a drain meets the latest listed first.
    if (_listed || !_watch) return;
    _prev = nullptr;
    _next = _watch->_head;
    if (_next) _next->_prev = this;
    _watch->_head = this;
    _listed = true;
}

void PoseWatchLink::Forget() noexcept {
    if (!_listed) return;
    if (_prev) {
        _prev->_next = _next;
    } else {
        _watch->_head = _next;
    }
    if (_next) _next->_prev = _prev;
    _prev = _next = nullptr;
    _listed = false;
}

// Each Detach takes the head link off this Transform, which ends the loop and leaves the links
// unattached, free to be attached elsewhere.
Transform::~Transform() {
    while (_watchLink) _watchLink->Detach();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot parent '{}' under itself or one of its descendants", gameObject().name());
        return;
    }
    // Read before detaching, because these values still depend on the old parent chain.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    // Needed for a former root: DetachFromParent returns early for it and leaves its kept matrix
    // valid.
    if (_worldValid) InvalidateWorld();

    GameObject& go = gameObject();
    Scene& target = parent ? parent->gameObject().scene() : go.scene();
    if (&target != &go.scene()) {
        // Scenes hold objects one by one, so the whole subtree is moved, each object before its
        // children.
        auto move = [&target](auto& self, GameObject& object) -> void {
            target.Adopt(object.scene().Release(object));
            for (Transform* child : object.transform().children()) self(self, child->gameObject());
        };
        move(move, go);
    }

    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // The inverse of lossyScale's product: world scale 2 under a parent of scale 4 becomes
        // local 0.5. An axis on which the parent's scale is 0 gets local scale 0.
        _localScale = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
        if (_worldValid) InvalidateWorld();
    }
    // The local pose now means another place (or the same one under another parent).
    PoseWritten();
    // Runs last, once parent, scene and pose are settled.
    go.RefreshHierarchyActive();
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    if (_worldValid) InvalidateWorld();
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw ArgumentOutOfRangeError("index", "no child at that index");
    return *_children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children)
        if (child->gameObject().name() == name) return child;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    // A root has no sibling list of its own, so its index is its place among the scene's root
    // objects.
    const auto roots = gameObject().scene().rootObjects();
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    return static_cast<int>(it - roots.begin());
}

// Does nothing for a root.
void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after this child was taken out: with A, B, C, moving A to 1 gives
    // B, A, C. Values outside the range go to the first or last place.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::setLocalRotation(const glm::quat& q) noexcept {
    _localRotation = glm::normalize(q);
    PoseWritten();
}

glm::vec3 Transform::localEulerAngles() const {
    return math::ToEuler(_localRotation);
}

void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    _localRotation = math::Euler(degrees);
    PoseWritten();
}

glm::vec3 Transform::position() const {
    if (!_parent) return _localPosition;
    return glm::vec3(_parent->localToWorldMatrix() * glm::vec4(_localPosition, 1.0f));
}

void Transform::setPosition(glm::vec3 p) {
    // With an unrotated parent at (10, 0, 0) of scale 2, world (14, 0, 0) is stored as local (2,
    // 0, 0).
    _localPosition = _parent ? glm::vec3(_parent->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
    PoseWritten();
}

glm::quat Transform::rotation() const {
    // Normalized at each level so rounding errors don't build up down a deep chain.
    return _parent ? glm::normalize(_parent->rotation() * _localRotation) : _localRotation;
}

void Transform::setRotation(const glm::quat& q) {
    // Solves world = parent * local for local, matching rotation().
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
    PoseWritten();
}

void Transform::SetPositionAndRotation(glm::vec3 p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::eulerAngles() const {
    return math::ToEuler(rotation());
}

void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(math::Euler(degrees));
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies scales per component up the chain and leaves rotations out of account.
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::setForward(glm::vec3 direction) {
    setRotation(math::LookRotation(direction));
}

glm::mat4 Transform::localToWorldMatrix() const {
    if (!_worldValid) {
        // Applied right to left: scale, then rotation, then translation. With scale 2, no rotation
        // and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0) in the parent's space.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                                glm::scale(glm::mat4(1.0f), _localScale);
        _worldMatrix = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldValid = true;
    }
    return _worldMatrix;
}

void Transform::InvalidateWorld() const noexcept {
    _worldValid = false;
    for (const Transform* child : _children)
        if (child->_worldValid) child->InvalidateWorld();
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // The inverse is computed on each call, not kept; take it once when converting many points.
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const {
    return rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const {
    return glm::inverse(rotation()) * d;
}

glm::vec3 Transform::TransformVector(glm::vec3 v) const {
    // A w of 0 drops the translation, where TransformPoint's w of 1 keeps it.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(glm::vec3 translation, Space relativeTo) {
    // TransformDirection ignores scale, so a Self translation of length 1 moves one world unit
    // even under scaled parents.
    setPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space relativeTo) {
    const glm::quat turn = math::AngleAxis(degrees, axis);
    // The order of the product picks the axes: the turn on the right acts about the object's own
    // axes, on the left about the world's.
    if (relativeTo == Space::Self) {
        _localRotation = glm::normalize(_localRotation * turn);
        PoseWritten();
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat turn = math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        _localRotation = glm::normalize(_localRotation * turn);
        PoseWritten();
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::LookAt(glm::vec3 worldPosition, glm::vec3 worldUp) {
    const glm::vec3 direction = worldPosition - position();
    // A target at (nearly) the same position gives no direction to face, so the rotation stays as
    // it is. The limit is on the squared length, so it means a distance of 1e-10.
    if (glm::dot(direction, direction) < 1e-20f) return;
    setRotation(math::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, glm::vec3 worldUp) {
    LookAt(target.position(), worldUp);
}

}  // namespace engine
