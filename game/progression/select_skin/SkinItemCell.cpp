/*
 * Joins three template parts into one cell, forwarding state and visibility to the switch item,
 * and framing and hit tests to the skin item. The factory fills in code and thumbnail; the page
 * then sets the state.
 */
#include "game/progression/select_skin/SkinItemCell.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/di/PrefabFactory.h"
#include "engine/ui/Image.h"
#include "game/progression/SkinMasterVO.h"
#include "game/progression/select_skin/SkinItem.h"

namespace clackway {

SkinItemCell::SkinItemCell(Parts parts) : _parts(parts) {
    if (!_parts.switchItem) throw engine::ArgumentError("switchItem");
    if (!_parts.skinItem) throw engine::ArgumentError("skinItem");
    if (!_parts.thumbnail) throw engine::ArgumentError("thumbnail");
}

void SkinItemCell::setState(SkinStateSwitchValue state) {
    // The state is remembered here as well, since isEmpty reads it to find the roulette's
    // candidates. Hide and Show leave it alone, so a blinking cell keeps its state.
    _state = state;
    _parts.switchItem->setValue(state);
}

const std::string& SkinItemCell::skinCode() const {
    return _parts.skinItem->skinCode();
}

void SkinItemCell::Show() {
    _parts.switchItem->Show();
}

void SkinItemCell::Hide() {
    _parts.switchItem->Hide();
}

void SkinItemCell::ToggleVisible(bool visible) {
    _parts.switchItem->ToggleVisible(visible);
}

void SkinItemCell::Select() {
    _parts.skinItem->SelectItem();
}

void SkinItemCell::Deselect() {
    _parts.skinItem->DeselectItem();
}

void SkinItemCell::ToggleSelect(bool flag) {
    flag ? Select() : Deselect();
}

bool SkinItemCell::IsCollideObject(glm::vec2 position, const engine::ui::Canvas& canvas) {
    return _parts.skinItem->IsCollideObject(position, canvas);
}

SkinItemCell::Factory::Factory(engine::di::Container& container, engine::Prefab cellTemplate)
    : _container(container), _template(std::move(cellTemplate)) {}

SkinItemCell& SkinItemCell::Factory::Create(std::string_view skinCode, engine::Transform* parent) {
    // The prefab factory is built per call because the parent can differ each time. The new cell
    // starts as Empty in _state, but its view is not told so until setState runs.
    SkinItemCell& cell = engine::di::PrefabFactory<SkinItemCell>(_container, _template, parent).Create();
    cell.skinItem().setSkinCode(std::string(skinCode));
    cell.thumbnail().setSprite(std::string(SkinMasterVO::ThumbnailPath) + std::string(skinCode));
    return cell;
}

}  // namespace clackway
