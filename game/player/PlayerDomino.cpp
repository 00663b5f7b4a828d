/*
 * Passes skin, visibility and material changes on to the skin container, and switches the guide
 * arrow through the object its animator sits on. Calls for a part that was not set are skipped.
 */
#include "game/player/PlayerDomino.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "game/player/DominoSkinContainer.h"
#include "game/services/DebugSettings.h"

namespace clackway {

void PlayerDomino::Inject(engine::di::Container& container) { _debugSettings = container.TryResolve<DebugSettings>(); }

void PlayerDomino::ChangeSkin(DominoSkin& skin) {
    if (_refs.skinContainer) _refs.skinContainer->Change(skin);
}

void PlayerDomino::Show() {
    if (_refs.skinContainer) _refs.skinContainer->Show();
}

void PlayerDomino::Hide() {
    if (_refs.skinContainer) _refs.skinContainer->Hide();
    if (engine::GameObject* arrow = arrowObject()) arrow->SetActive(false);
}

void PlayerDomino::ToggleFrontArrow(bool flag) {
    engine::GameObject* arrow = arrowObject();
    if (!arrow) return;
    // Without debug settings the switch stands at its default, on.
    const bool show = flag && (!_debugSettings || _debugSettings->enableGuideArrow());
    arrow->SetActive(show);
    // A true show implies arrowObject found an animator, so the pointer needs no second check.
    if (show) _refs.frontArrowAnimator->Play("GoAhead", 0);
}

void PlayerDomino::setMaterial(std::shared_ptr<engine::Material> material) {
    // Stored even without a skin container, so material() still returns it. After the move the
    // parameter is empty, hence the member is passed on.
    _material = std::move(material);
    if (_refs.skinContainer) _refs.skinContainer->setMaterial(_material);
}

engine::GameObject* PlayerDomino::arrowObject() const {
    return _refs.frontArrowAnimator ? &_refs.frontArrowAnimator->gameObject() : nullptr;
}

}  // namespace clackway
