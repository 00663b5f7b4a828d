#pragma once
// A sprite shown on a UI rectangle; a filled image shows only the fill amount's fraction of it (gauges, rings).
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image final : public Graphic {
public:
    enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

    Image() = default;

    // The sprite's resource name (empty: a plain coloured rectangle).
    const std::string& sprite() const noexcept { return _sprite; }
    void setSprite(std::string sprite) { _sprite = std::move(sprite); }
    Type type() const noexcept { return _type; }
    void setType(Type type) noexcept { _type = type; }
    // Clamped to 0..1 (NaN counts as 0).
    float fillAmount() const noexcept { return _fillAmount; }
    void setFillAmount(float amount) noexcept;

private:
    std::string _sprite;
    Type _type = Type::Simple;
    float _fillAmount = 1.0f;
};

}  // namespace engine::ui
