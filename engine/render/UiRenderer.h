#pragma once
// Draws the UI over the 3D frame: every enabled screen-space canvas of a UI system, as UiBatch lays it out, in one
// vertex buffer rebuilt each frame into reused storage (one draw call per run of a sprite texture). Colours are
// display colours: sRGB encoding is off while the UI draws. Needs the GL context current when made, drawn and
// destroyed. Pictures in the UI system's sprite library are uploaded as they appear.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/IOverlayDrawer.h"
#include "engine/render/UiBatch.h"
#include "engine/text/Font.h"

namespace engine::ui {
class UiSystem;
}

namespace engine::render {

class UiRenderer final : public IOverlayDrawer {
public:
    // The font file (baked at construction) and the built-in look.
    struct Options {
        std::filesystem::path fontPath{std::string(text::Font::DEFAULT_PATH)};
        UiBatch::Style style;
    };

    // A font that cannot be read is logged and the UI is drawn without text; a shader the driver refuses is logged
    // and nothing is drawn.
    UiRenderer(ui::UiSystem& ui, const Options& options);
    explicit UiRenderer(ui::UiSystem& ui) : UiRenderer(ui, Options{}) {}
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void DrawOverlay(glm::ivec2 drawableSize) override;

    // The GL texture (not owned; v = 0 at its bottom row, as render targets have it) drawn for images whose sprite
    // has this name, such as "SkinThumbnails/<code>"; 0 removes it.
    void SetSpriteTexture(const std::string& name, std::uint32_t texture) { _batch.SetSpriteTexture(name, texture); }
    // Null when no font could be loaded.
    const text::Font* font() const noexcept { return _font.get(); }
    const UiBatch& batch() const noexcept { return _batch; }

private:
    void CreateGlObjects();
    // Uploads the UI system's sprite pictures added or replaced since the last frame.
    void SyncSprites();

    ui::UiSystem& _ui;
    std::unique_ptr<text::Font> _font;
    UiBatch _batch;
    std::uint32_t _program = 0, _vao = 0, _vbo = 0, _atlas = 0, _white = 0;
    int _screenUniform = -1;
    std::size_t _bufferBytes = 0;
    // Textures made from the sprite library, by name, and the library version they reflect.
    std::unordered_map<std::string, std::uint32_t> _librarySprites;
    std::uint64_t _spritesVersion = 0;
};

}  // namespace engine::render
