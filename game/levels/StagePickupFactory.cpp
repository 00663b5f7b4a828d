/*
 * Makes single coins and keys under a given parent, then positions and tags the root of each copy.
 * A missing source gives a warning and a null result instead of an exception, so callers can carry
 * on without that pickup.
 */
#include "game/levels/StagePickupFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/PrefabInstantiation.h"
#include "game/levels/Tag.h"

namespace clackway {
namespace {

// The object directly under parent that holds the component (the template's root).
engine::GameObject& RootUnder(engine::Transform& parent, engine::Component& component) {
    // Climbs until the next step up would be parent: for parent > A > B with the component on B,
    // it returns A. If parent is not an ancestor, the climb ends at the topmost object.
    engine::Transform* t = &component.transform();
    while (t->parent() != nullptr && t->parent() != &parent) t = t->parent();
    return t->gameObject();
}

}  // namespace

StagePickupFactory::StagePickupFactory(engine::di::Container& container, Coin::Factory* coins,
                                       std::optional<engine::Prefab> keyTemplate)
    : _container(container), _coins(coins), _keyTemplate(std::move(keyTemplate)) {}

engine::GameObject* StagePickupFactory::CreateCoin(engine::Transform& parent, glm::vec3 localPosition,
                                                   std::int32_t value) {
    if (_coins == nullptr) {
        engine::Log::Warning("No coin factory is bound; a stage coin is left out");
        return nullptr;
    }
    // The factory returns the Coin component, which may sit below the copy's root; moving or
    // tagging its own object would then miss the rest of the copy.
    Coin& coin = _coins->CreateUnder(&parent);
    coin.setValue(value);
    engine::GameObject& root = RootUnder(parent, coin);
    root.transform().setLocalPosition(localPosition);
    root.setTag(Tag::Coin);
    return &root;
}

engine::GameObject* StagePickupFactory::CreateKey(engine::Transform& parent, glm::vec3 localPosition) {
    // The optional can hold a prefab whose build function is empty, so both are tested before
    // instantiating.
    if (!_keyTemplate || !_keyTemplate->build) {
        engine::Log::Warning("No key template is set; a stage key is left out");
        return nullptr;
    }
    engine::GameObject& root = engine::di::InstantiatePrefab(_container, *_keyTemplate, &parent);
    root.transform().setLocalPosition(localPosition);
    root.setTag(Tag::Key);
    return &root;
}

}  // namespace clackway
