#include "game/scenes/SkinTurntable.h"

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace clackway {

namespace {

void SetLayerInChildren(engine::Transform& transform, std::int32_t layer) {
    transform.gameObject().setLayer(layer);
    for (engine::Transform* child : transform.children()) SetLayerInChildren(*child, layer);
}

}  // namespace

void SkinTurntable::Update() {
    // The offered model arrives when the scene's bindings resolve; a new one is claimed when the children change.
    if (transform().childCount() != _claimedChildren) ClaimChildren();
    transform().Rotate(glm::vec3(0.0f, 1.0f, 0.0f), _degreesPerSecond * engine::Time::unscaledDeltaTime(),
                       engine::Space::World);
}

void SkinTurntable::ClaimChildren() {
    SetLayerInChildren(transform(), _layer);
    _claimedChildren = transform().childCount();
}

}  // namespace clackway
