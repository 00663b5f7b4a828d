#pragma once
// A UI label: its text, colour, font size and alignment. Laid out and drawn by the text module; here it only holds
// them.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text final : public Graphic {
public:
    // Where the lines sit across the rectangle.
    enum class Alignment : int { Left = 0, Center = 1, Right = 2 };

    Text() = default;

    const std::string& text() const noexcept { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    int fontSize() const noexcept { return _fontSize; }
    void setFontSize(int size) noexcept { _fontSize = size > 0 ? size : 1; }
    Alignment alignment() const noexcept { return _alignment; }
    void setAlignment(Alignment alignment) noexcept { _alignment = alignment; }

private:
    std::string _text;
    int _fontSize = 14;
    Alignment _alignment = Alignment::Center;
};

}  // namespace engine::ui
