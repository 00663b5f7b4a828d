#pragma once
// Draws the game's frames into a GL context for the desktop and screenshot front ends: the engine's renderer draws
// every camera at the engine's render stage, then the UI over it; the last frame can be read back and written as a
// PNG.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <vector>

namespace engine::render {
class GlContext;
class RenderSystem;
class UiRenderer;
}  // namespace engine::render

namespace clackway {

class GameApplication;

// Samples per pixel the game draws with where the GL is a software rasteriser: there every sample costs CPU time
// that the frame cannot spare, so edges go unsmoothed; GPUs keep the context's default multisampling.
inline constexpr int SOFTWARE_MSAA_SAMPLES = 1;

class FrameDrawer {
public:
    // Installs the renderer and the UI drawing on the application's engine; the context must be current and
    // outlive the application, which must outlive this.
    FrameDrawer(GameApplication& application, engine::render::GlContext& context);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Before each engine frame: the frame draws into this context.
    void BeginFrame();
    // The last drawn frame as RGBA8, rows top to bottom (empty before the first), and its size in pixels.
    std::vector<std::uint8_t> ReadPixels() const;
    glm::ivec2 frameSize() const;
    // Writes RGBA8 rows (top to bottom) as a PNG file; throws (a std::exception) when it cannot.
    static void WritePng(const std::filesystem::path& path, glm::ivec2 size, std::span<const std::uint8_t> rgba);

private:
    engine::render::GlContext& _context;
    engine::render::RenderSystem& _renderer;
    std::unique_ptr<engine::render::UiRenderer> _ui;
};

}  // namespace clackway
