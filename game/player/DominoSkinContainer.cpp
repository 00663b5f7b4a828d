/*
 * The container swaps between its default skin and at most one custom model. The custom model is
 * held weakly, so once it is gone Show and Hide act on the default skin again.
 */
#include "game/player/DominoSkinContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Transform.h"
#include "game/common/StringExtensions.h"
#include "game/player/DominoSkin.h"

namespace clackway {

void DominoSkinContainer::Change(DominoSkin& skin) {
    if (_defaultSkin) _defaultSkin->Hide();
    // Passing the current skin again must not destroy the very model about to be shown.
    if (DominoSkin* old = _skin.get(); old && old != &skin) engine::Destroy(old->gameObject());
    _skin = engine::Weak<DominoSkin>::From(skin);
    engine::Transform& t = skin.transform();
    t.SetParent(&transform(), false);
    t.setLocalPosition(glm::vec3(0.0f));
    t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::GameObject& object = skin.gameObject();
    object.setName(StringExtensions::TrimEnd(object.name(), "(Clone)"));
    // A container that was never given a material leaves the model's own look.
    if (_material) skin.setMaterial(_material);
}

void DominoSkinContainer::Show() {
    if (DominoSkin* custom = _skin.get())
        custom->Show();
    else if (_defaultSkin)
        _defaultSkin->Show();
}

void DominoSkinContainer::Hide() {
    if (DominoSkin* custom = _skin.get())
        custom->Hide();
    else if (_defaultSkin)
        _defaultSkin->Hide();
}

void DominoSkinContainer::setMaterial(std::shared_ptr<engine::Material> material) {
    // The default skin gets a copy of the pointer first; after the move below, the parameter would
    // be empty.
    if (_defaultSkin) _defaultSkin->setMaterial(material);
    _material = std::move(material);
}

void DominoSkinContainer::Dispose() {
    // The default skin is shown directly, because the container's own Show would pick the custom
    // model while _skin is still set.
    if (_defaultSkin) _defaultSkin->Show();
    if (DominoSkin* custom = _skin.get()) engine::Destroy(custom->gameObject());
    _skin.Reset();
    _material.reset();
}

}  // namespace clackway
