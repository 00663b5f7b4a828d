#pragma once
// A view that shows one of its child objects according to an enumeration value (values 0, 1, 2, ... in the order
// of `itemList`). The item objects are wired by the scene builder.
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/flow/CanvasElement.h"

namespace clackway {

template <typename T>
requires std::is_enum_v<T>
class SwitchItem : public CanvasElement {
public:
    // One object per enumeration value, in value order (children of this object).
    std::span<engine::GameObject* const> itemList() const noexcept { return _itemList; }
    void setItemList(std::vector<engine::GameObject*> items) { _itemList = std::move(items); }

    std::int32_t index() const noexcept { return _index; }
    // Activates the item at `index` and deactivates the others; a value outside the list deactivates them all.
    void setIndex(std::int32_t index) {
        _index = index;
        for (std::size_t i = 0; i < _itemList.size(); ++i)
            _itemList[i]->SetActive(static_cast<std::int32_t>(i) == index);
    }

    T value() const noexcept { return static_cast<T>(_index); }
    void setValue(T value) { setIndex(static_cast<std::int32_t>(value)); }

    // Activate or deactivate only the item at `index`, which must lie inside the list.
    void Show() { Current().SetActive(true); }
    void Hide() { Current().SetActive(false); }
    void ToggleVisible(bool visible) { visible ? Show() : Hide(); }

private:
    engine::GameObject& Current() const {
        if (_index < 0 || static_cast<std::size_t>(_index) >= _itemList.size())
            throw engine::ArgumentOutOfRangeError("index");
        return *_itemList[static_cast<std::size_t>(_index)];
    }

    std::vector<engine::GameObject*> _itemList;
    std::int32_t _index = 0;
};

// Box slot of the skin shop: no key or a key.
enum class BoxKeySwitchValue : std::int32_t { Empty = 0, HasKey = 1 };
// The skin shop's box key slot.
class BoxKeySwitchItem final : public SwitchItem<BoxKeySwitchValue> {
public:
    using Value = BoxKeySwitchValue;
};

// A skin cell's state in the shop.
enum class SkinStateSwitchValue : std::int32_t { Empty = 0, Lottery = 1, Open = 2 };
// The skin shop cell's state view.
class SkinStateSwitchItem final : public SwitchItem<SkinStateSwitchValue> {
public:
    using Value = SkinStateSwitchValue;
};

// The chest room's bottom controls.
enum class ControlSwitchValue : std::int32_t { ChooseKey = 0, RewardButton = 1, NextButton = 2 };
// The chest room's control view.
class ControlSwitchItem final : public SwitchItem<ControlSwitchValue> {
public:
    using Value = ControlSwitchValue;
};

// A key slot of the chest room.
enum class KeySwitchValue : std::int32_t { Empty = 0, HasKey = 1 };
// The chest room's key slot view.
class KeySwitchItem final : public SwitchItem<KeySwitchValue> {
public:
    using Value = KeySwitchValue;
};

// What a chest holds.
enum class RewardIconSwitchValue : std::int32_t { Skin = 0, Coin = 1 };
// The chest room's prize icon view.
class RewardIconSwitchItem final : public SwitchItem<RewardIconSwitchValue> {
public:
    using Value = RewardIconSwitchValue;
};

// A chest, closed or opened.
enum class ScratchSwitchValue : std::int32_t { Close = 0, Open = 1 };
// The chest room's chest view.
class ScratchSwitchItem final : public SwitchItem<ScratchSwitchValue> {
public:
    using Value = ScratchSwitchValue;
};

}  // namespace clackway
