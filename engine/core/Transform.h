#pragma once
// Position, rotation and scale of a GameObject, relative to its parent (local) and to the world.
// Left-handed, y up, +z forward; Euler angles in degrees, applied Z then X then Y, read back each in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

class PoseWatch;
class Transform;

// One watcher's link to one Transform, owned by the component that mirrors the Transform's pose elsewhere. Either
// side may go first: the link then just stops. A Transform may have several links.
class PoseWatchLink {
public:
    PoseWatchLink() = default;
    PoseWatchLink(const PoseWatchLink&) = delete;
    PoseWatchLink& operator=(const PoseWatchLink&) = delete;
    ~PoseWatchLink() { Detach(); }

    // From now on, writes of the Transform's local position or rotation list `owner` in the watch.
    void Attach(PoseWatch& watch, Transform& transform, void* owner) noexcept;
    void Detach() noexcept;
    // Takes the link off its watch's list (for a write the watcher made itself).
    void Forget() noexcept;

private:
    friend class PoseWatch;
    friend class Transform;
    void List() noexcept;

    PoseWatch* _watch = nullptr;
    Transform* _transform = nullptr;
    void* _owner = nullptr;
    PoseWatchLink* _prev = nullptr;  // on the watch's list
    PoseWatchLink* _next = nullptr;
    PoseWatchLink* _nextOnTransform = nullptr;
    bool _listed = false;
};

// The owners whose Transform had its local position or rotation written since the watch last took them, each
// listed once: a system that mirrors poses walks the changed ones only, not all it mirrors. No allocation.
// Its links are detached before it goes.
class PoseWatch {
public:
    PoseWatch() = default;
    PoseWatch(const PoseWatch&) = delete;
    PoseWatch& operator=(const PoseWatch&) = delete;

    // Empties the list, calling fn(owner) for each link taken off it (fn may write poses and so list again).
    template <typename Fn>
    void Drain(Fn&& fn) {
        while (PoseWatchLink* link = _head) {
            link->Forget();
            fn(link->_owner);
        }
    }
    bool empty() const noexcept { return _head == nullptr; }

private:
    friend class PoseWatchLink;
    PoseWatchLink* _head = nullptr;
};

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Transform* parent() const noexcept { return _parent; }
    // Moves under the parent (null: to the root of its scene). With worldPositionStays the world pose is kept,
    // else the local one. Parenting under itself or a descendant is refused with an error in the log.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const noexcept { return static_cast<int>(_children.size()); }
    // The i-th child; out of range throws ArgumentOutOfRangeError("index").
    Transform& GetChild(int index) const;
    // The first direct child with that name, or null.
    Transform* Find(std::string_view name) const;
    // The topmost ancestor (itself at the root).
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    glm::vec3 localPosition() const noexcept { return _localPosition; }
    void setLocalPosition(glm::vec3 p) noexcept {
        _localPosition = p;
        PoseWritten();
    }
    glm::quat localRotation() const noexcept { return _localRotation; }
    void setLocalRotation(const glm::quat& q) noexcept;
    glm::vec3 localScale() const noexcept { return _localScale; }
    void setLocalScale(glm::vec3 s) noexcept {
        _localScale = s;
        if (_worldValid) InvalidateWorld();
    }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void setPosition(glm::vec3 p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    void SetPositionAndRotation(glm::vec3 p, const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    // The world scale as far as a vector can express it (exact without skewing rotations in the parents).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns so that forward points along the (non-zero) direction.
    void setForward(glm::vec3 direction);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    // Rotates a direction (scale ignored).
    glm::vec3 TransformDirection(glm::vec3 d) const;
    glm::vec3 InverseTransformDirection(glm::vec3 d) const;
    // Rotates and scales a vector (position ignored).
    glm::vec3 TransformVector(glm::vec3 v) const;

    void Translate(glm::vec3 translation, Space relativeTo = Space::Self);
    // Rotates by degrees about the axis, given in local (Self) or world axes.
    void Rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);
    // Rotates by Euler angles (Z, then X, then Y) in local or world axes.
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    // Turns forward towards the world point with y towards worldUp.
    void LookAt(glm::vec3 worldPosition, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

    const std::vector<Transform*>& children() const noexcept { return _children; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class PoseWatchLink;
    void DetachFromParent();
    // Marks the kept world matrix of this Transform and its descendants stale (a kept one implies kept ones above
    // it, so the walk stops at descendants already stale).
    void InvalidateWorld() const noexcept;
    void PoseWritten() noexcept {
        if (_worldValid) InvalidateWorld();
        for (PoseWatchLink* link = _watchLink; link; link = link->_nextOnTransform) link->List();
    }

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    PoseWatchLink* _watchLink = nullptr;
    // localToWorldMatrix as last computed, while _worldValid: renderers ask it of every piece every frame, and most
    // pieces and all their parents stand still.
    mutable glm::mat4 _worldMatrix{1.0f};
    mutable bool _worldValid = false;
};

}  // namespace engine
