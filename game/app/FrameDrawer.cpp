/*
 * Ties the engine's renderer and the game's UI overlay to one GL context, which is made current
 * before the overlay is added or removed and before each frame.
 */
#include "game/app/FrameDrawer.h"

#include "engine/render/GlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "game/scenes/GameApplication.h"

namespace clackway {

FrameDrawer::FrameDrawer(GameApplication& application, engine::render::GlContext& context)
    : _context(context), _renderer(engine::render::RenderSystem::Install(application.engine(), context)) {
    _context.MakeCurrent();
    _ui = std::make_unique<engine::render::UiRenderer>(application.ui());
    _renderer.AddOverlay(*_ui);
}

FrameDrawer::~FrameDrawer() {
    _context.MakeCurrent();
    // The overlay leaves the renderer before `_ui` is destroyed, so the renderer is not left
    // drawing an object that is gone.
    _renderer.RemoveOverlay(*_ui);
}

void FrameDrawer::BeginFrame() {
    _context.MakeCurrent();
}

std::vector<std::uint8_t> FrameDrawer::ReadPixels() const {
    return _renderer.ReadPixels();
}

glm::ivec2 FrameDrawer::frameSize() const {
    return _renderer.frameSize();
}

void FrameDrawer::WritePng(const std::filesystem::path& path, glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    engine::render::RenderSystem::WritePng(path, size, rgba);
}

}  // namespace clackway
