#pragma once
// One skin's cell in the shop: its state view (locked, lit by the roulette, owned), its selectable frame and its
// thumbnail. Cells are made from the scene's cell template by SkinItemCell::Factory.
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"
#include "game/flow/CanvasElement.h"
#include "game/flow/SwitchItem.h"

namespace engine::di {
class Container;
}
namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui

namespace clackway {

class SkinItem;

class SkinItemCell : public CanvasElement {
public:
    class Factory;

    // The template's parts (wired by the scene builder).
    struct Parts {
        SkinStateSwitchItem* switchItem = nullptr;
        SkinItem* skinItem = nullptr;
        engine::ui::Image* thumbnail = nullptr;
    };
    // A missing part throws ArgumentError naming it.
    explicit SkinItemCell(Parts parts);

    SkinStateSwitchValue state() const noexcept { return _state; }
    // Shows the view of the state.
    void setState(SkinStateSwitchValue state);
    bool isEmpty() const noexcept { return _state == SkinStateSwitchValue::Empty; }

    const std::string& skinCode() const;
    SkinItem& skinItem() const noexcept { return *_parts.skinItem; }
    engine::ui::Image& thumbnail() const noexcept { return *_parts.thumbnail; }
    SkinStateSwitchItem& switchItem() const noexcept { return *_parts.switchItem; }

    // Show or hide the current state's view (the roulette's blink).
    void Show();
    void Hide();
    void ToggleVisible(bool visible);

    // The frame of the applied skin, or not.
    void Select();
    void Deselect();
    void ToggleSelect(bool flag);

    bool IsCollideObject(glm::vec2 position, const engine::ui::Canvas& canvas);

private:
    Parts _parts;
    SkinStateSwitchValue _state = SkinStateSwitchValue::Empty;
};

// Makes cells from the cell template, each injected from the factory's container.
class SkinItemCell::Factory {
public:
    Factory(engine::di::Container& container, engine::Prefab cellTemplate);
    virtual ~Factory() = default;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    // A fresh cell under parent (null: a root of the active scene) showing the skin's code and thumbnail.
    virtual SkinItemCell& Create(std::string_view skinCode, engine::Transform* parent = nullptr);

private:
    engine::di::Container& _container;
    engine::Prefab _template;
};

}  // namespace clackway
