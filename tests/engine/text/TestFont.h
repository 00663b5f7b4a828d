#pragma once
// The font the UI uses, baked once per test program; null where the font package is missing.
#include <filesystem>
#include <memory>

#include "engine/text/Font.h"

namespace test_text {

inline constexpr const char* MISSING_FONT = "the DejaVu font is not installed (scripts/install-deps adds it)";

inline const engine::text::Font* SharedFont() {
    static const std::unique_ptr<engine::text::Font> font = [] {
        engine::text::Font::Options options;
        return std::filesystem::exists(options.path) ? engine::text::Font::Load(options) : nullptr;
    }();
    return font.get();
}

}  // namespace test_text
