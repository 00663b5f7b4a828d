/*
 * Uploads the UI's triangles and draws them over the current frame. The constructor makes the
 * program, the fixed textures and the vertex buffer once; DrawOverlay then brings the sprite
 * textures up to date, has the batch rebuild its triangles, asks the library for sprites it lacked
 * and issues one draw per run. Without a built program DrawOverlay returns at once. Construction,
 * drawing and destruction need the GL context to be current.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlProgram.h"
#include "engine/render/UiShaders.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

namespace {

std::unique_ptr<text::Font> LoadFont(const std::filesystem::path& path) {
    text::Font::Options options;
    options.path = path;
    return text::Font::Load(options);
}

GLuint MakeTexture(GLint internalFormat, GLenum format, int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed: with GL's default alignment of 4, a one-byte atlas 5 wide would be
    // read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // Only level 0 exists, and the default minifying filter wants mipmaps, so without this the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The state the UI changes, put back afterwards so that the 3D pass finds what it left.
struct SavedState {
    GLboolean blend, depth, cull, scissor, srgb;
    GLint srcRgb, dstRgb, srcAlpha, dstAlpha;

    SavedState()
        : blend(glIsEnabled(GL_BLEND)),
          depth(glIsEnabled(GL_DEPTH_TEST)),
          cull(glIsEnabled(GL_CULL_FACE)),
          scissor(glIsEnabled(GL_SCISSOR_TEST)),
          srgb(glIsEnabled(GL_FRAMEBUFFER_SRGB)) {
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    }
    ~SavedState() {
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depth);
        Set(GL_CULL_FACE, cull);
        Set(GL_SCISSOR_TEST, scissor);
        Set(GL_FRAMEBUFFER_SRGB, srgb);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcAlpha),
                            static_cast<GLenum>(dstAlpha));
    }
    static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
};

}  // namespace

// _batch keeps the raw font pointer, so _font must be initialised before it and outlive its use; a
// null font only turns text off.
UiRenderer::UiRenderer(ui::UiSystem& ui, const Options& options)
    : _ui(ui), _font(LoadFont(options.fontPath)), _batch(_font.get(), options.style) {
    CreateGlObjects();
}

void UiRenderer::CreateGlObjects() {
    try {
        _program = BuildProgram("UiRenderer", {ui_shaders::VERTEX}, {ui_shaders::FRAGMENT});
    } catch (const GlError& error) {
        Log::Error("UiRenderer: the UI shader does not build; the UI is not drawn: {}", error.what());
        return;
    }
    _screenUniform = glGetUniformLocation(_program, "uScreen");
    glUseProgram(_program);
    // Sampler units are stored in the program, so setting them once is enough, but the program
    // must be in use for glUniform1i to reach it.
    glUniform1i(glGetUniformLocation(_program, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(_program, "uSprite"), 1);
    glUseProgram(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = MakeTexture(GL_RGBA8, GL_RGBA, 1, 1, white);
    if (_font) {
        const text::FontAtlas& atlas = _font->atlas();
        _atlas = MakeTexture(GL_R8, GL_RED, atlas.width, atlas.height, atlas.pixels.data());
    } else {
        // Gives the atlas sampler a complete texture; no glyph reads it, as the batch skips text
        // without a font.
        const std::uint8_t empty = 0;
        _atlas = MakeTexture(GL_R8, GL_RED, 1, 1, &empty);
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    // Reads shade and param as one pair, so param must directly follow shade in UiVertex.
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shade)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

UiRenderer::~UiRenderer() {
    for (const auto& [name, texture] : _librarySprites) glDeleteTextures(1, &texture);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_atlas) glDeleteTextures(1, &_atlas);
    if (_white) glDeleteTextures(1, &_white);
    if (_program) glDeleteProgram(_program);
}

void UiRenderer::SyncSprites() {
    const ui::SpriteLibrary& library = _ui.sprites();
    if (library.version() == _spritesVersion) return;
    library.ForEach([&](const std::string& name, const ui::SpriteImage& image, std::uint64_t version) {
        // With _spritesVersion at 5, an image of version 3 is passed over and one of version 6
        // uploaded. The field moves on only after the loop, or this test would skip new images.
        if (version <= _spritesVersion) return;
        GLuint& texture = _librarySprites[name];
        if (texture) glDeleteTextures(1, &texture);
        texture = MakeTexture(GL_RGBA8, GL_RGBA, image.width, image.height, image.rgba.data());
        // Replaces the batch's id too, which would otherwise still name the texture just deleted.
        _batch.SetSpriteTexture(name, texture);
    });
    glBindTexture(GL_TEXTURE_2D, 0);
    _spritesVersion = library.version();
}

void UiRenderer::DrawOverlay(glm::ivec2 drawableSize) {
    if (!_program || drawableSize.x <= 0 || drawableSize.y <= 0 || _ui.drawingHeld()) return;
    SyncSprites();
    _batch.Build(_ui.canvases());
    // Comes before the empty check: a filled image at amount 0 reports its sprite without adding a
    // vertex, and the next Build clears the list.
    for (const std::string& name : _batch.newMissingSprites()) _ui.sprites().Request(name);
    const auto& vertices = _batch.vertices();
    if (vertices.empty()) return;

    // Puts the state back in its destructor, so it must live to the end of the function.
    const SavedState saved;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, drawableSize.x, drawableSize.y);

    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    // Grows at least twofold, so a slowly growing UI seldom resizes it: with 100 KB held, a need
    // of 120 KB makes it 200 KB.
    if (bytes > _bufferBytes) _bufferBytes = std::max(bytes, _bufferBytes * 2);
    // Orphaning lets the driver hand out fresh storage instead of waiting for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

    glUseProgram(_program);
    // Canvases are laid out in screen units; the drawable may have more pixels (high DPI).
    const glm::vec2 screen = _ui.screenSize();
    glUniform2f(_screenUniform, screen.x, screen.y);
    glBindVertexArray(_vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    glActiveTexture(GL_TEXTURE1);
    for (const UiDrawCall& call : _batch.drawCalls()) {
        // UseTexture can open a run that then gets no vertices.
        if (call.vertexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, call.texture ? call.texture : _white);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(call.firstVertex), static_cast<GLsizei>(call.vertexCount));
    }
    // Unit 1 is still active here; it is unbound first, then unit 0 is made active again, which is
    // GL's initial state.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace engine::render
