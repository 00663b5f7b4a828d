#pragma once
// The visible player piece: its skin container and material, the footprint of its box collider, the centre point
// that the placement cast starts from, and the guide arrow in front of it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Injectable.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine
namespace engine::anim {
class Animator;
}
namespace engine::physics {
class BoxCollider;
}

namespace clackway {

class DebugSettings;
class DominoSkin;
class DominoSkinContainer;

class PlayerDomino : public engine::Component, public engine::di::Injectable {
public:
    // The parts of the template the piece works with (what an editor would wire); the arrow parts may be absent.
    struct References {
        engine::physics::BoxCollider* boxCollider = nullptr;
        DominoSkinContainer* skinContainer = nullptr;
        engine::anim::Animator* frontArrowAnimator = nullptr;
        engine::Transform* center = nullptr;
    };

    void SetReferences(const References& references) { _refs = references; }
    void Inject(engine::di::Container& container) override;

    void ChangeSkin(DominoSkin& skin);
    void Show();
    // Hides the skin, then switches the guide arrow off.
    void Hide();
    // The arrow is shown exactly when flag and the debug guide-arrow switch are both on; showing it plays "GoAhead".
    void ToggleFrontArrow(bool flag);

    engine::physics::BoxCollider& boxCollider() const { return *_refs.boxCollider; }
    DominoSkinContainer& skinContainer() const { return *_refs.skinContainer; }
    engine::Transform& center() const { return *_refs.center; }
    const std::shared_ptr<engine::Material>& material() const { return _material; }
    // Stores the material and gives it to the skin container.
    void setMaterial(std::shared_ptr<engine::Material> material);

private:
    engine::GameObject* arrowObject() const;

    References _refs;
    std::shared_ptr<engine::Material> _material;
    const DebugSettings* _debugSettings = nullptr;
};

}  // namespace clackway
