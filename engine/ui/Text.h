#pragma once
// A UI label: its text, colour and font size. Laid out and drawn by the text module; here it only holds them.
#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text final : public Graphic {
public:
    Text() = default;

    const std::string& text() const noexcept { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    int fontSize() const noexcept { return _fontSize; }
    void setFontSize(int size) noexcept { _fontSize = size > 0 ? size : 1; }

private:
    std::string _text;
    int _fontSize = 14;
};

}  // namespace engine::ui
