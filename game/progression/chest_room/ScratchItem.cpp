/*
 * Drives one chest's look: Construct gathers the given parts and looks up the named children, and
 * the open calls then switch views and fill in the prize. Construct has to succeed before the open
 * calls or the key alert, since those use the stored pointers unchecked. Tap only passes the index
 * to the callback; the chest counts as opened once a coin or skin open call arrives.
 */
#include "game/progression/chest_room/ScratchItem.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/SwitchItem.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/chest_room/TimelinePlayer.h"

namespace clackway {
namespace {

// Walks down one name per slash, so "Group_Opened/Group_Skin/Image_Skin" takes three Find calls; a
// null step ends the walk and is returned, and an empty path gives the starting transform itself.
engine::Transform* FindPath(engine::Transform& from, std::string_view path) {
    engine::Transform* at = &from;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

template <typename T>
T& Require(T* part, std::string_view name) {
    if (!part) throw engine::ArgumentError(std::string(name), "the chest's layout lacks it");
    return *part;
}

template <typename T>
T* ChildComponent(engine::Transform& from, std::string_view path) {
    engine::Transform* child = FindPath(from, path);
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void ScratchItem::Construct(const Parts& parts) {
    // The given parts are checked before any is stored, so a missing one throws with _parts
    // unchanged.
    Require(parts.chestSwitch, "chestSwitch");
    Require(parts.keyAlertTimeline, "keyAlertTimeline");
    Require(parts.openedGroup, "openedGroup");
    Require(parts.coinText, "coinText");
    _parts = parts;
    _openChestTimeline =
        &Require(ChildComponent<TimelinePlayer>(transform(), OPEN_CHEST_TIMELINE), OPEN_CHEST_TIMELINE);
    _shakeChestTimeline =
        &Require(ChildComponent<TimelinePlayer>(transform(), SHAKE_CHEST_TIMELINE), SHAKE_CHEST_TIMELINE);
    _skinImage = &Require(ChildComponent<engine::ui::Image>(transform(), SKIN_IMAGE_PATH), SKIN_IMAGE_PATH);
}

void ScratchItem::Tap() {
    if (_isOpened || !_onTapped) return;
    _onTapped(_index);
}

void ScratchItem::ShowOpened() {
    // From here on Tap ignores the chest, so it cannot ask to be opened twice.
    _isOpened = true;
    _parts.chestSwitch->setValue(ScratchSwitchValue::Open);
    _parts.openedGroup->SetVisible(true);
}

void ScratchItem::OpenBoxWithCoin(std::int32_t numOfCoin) {
    ShowOpened();
    _parts.coinText->setText(std::to_string(numOfCoin));
    // Close selects the coin view inside the opened group; the chest itself stays open.
    _parts.openedGroup->setValue(ScratchSwitchValue::Close);
}

void ScratchItem::OpenBoxWithSkin(std::string_view skinCode) {
    ShowOpened();
    _parts.openedGroup->setValue(ScratchSwitchValue::Open);
    _skinImage->setSprite(std::string(SkinMasterVO::ThumbnailPath) + std::string(skinCode));
}

void ScratchItem::ShowKeyAlert() {
    _parts.keyAlertTimeline->Play();
}

}  // namespace clackway
