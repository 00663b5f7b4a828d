#pragma once
// An SDL window with an OpenGL 3.3 core context. Hidden windows render offscreen (screenshots, tests). When no display
// can be opened it falls back to SDL's offscreen video driver; Create throws GlError when no context comes up at all.
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine::render {

// No window or GL context could be made.
struct GlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GlContext {
public:
    // What to open: the window's size in screen units, its flags, and the samples per pixel the renderer uses for
    // multisampling (0 or 1 for none).
    struct Options {
        int width = 540;
        int height = 960;
        bool visible = false;
        bool resizable = false;
        bool highDpi = true;
        int msaaSamples = 4;
        // The samples to use instead when the GL is a software rasteriser (llvmpipe and the like), where every
        // sample is paid for on the CPU; none keeps msaaSamples.
        std::optional<int> softwareMsaaSamples;
        std::string title = "Clackway";
    };

    // Opens the window and makes its context current; throws GlError when no context comes up.
    static std::unique_ptr<GlContext> Create(const Options& options);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const noexcept { return _window; }
    // The default framebuffer's size in pixels (high-DPI aware).
    glm::ivec2 drawableSize() const;
    void MakeCurrent();
    void SwapBuffers();
    // True while the window is on show (false for hidden ones, which only render offscreen).
    bool shown() const noexcept;
    // True when SDL's offscreen driver was used.
    bool offscreenDriver() const noexcept { return _offscreen; }
    // True when GL_RENDERER names a software rasteriser (llvmpipe, softpipe, swrast): no GPU, the CPU draws.
    bool softwareRenderer() const noexcept { return _software; }
    // Samples per pixel renderers should multisample with: the requested count (softwareMsaaSamples on a software
    // rasteriser, when given) within what the driver supports (1 means none). The default framebuffer itself is
    // single-sampled so that renderers can resolve into it.
    int msaaSamples() const noexcept { return _msaaSamples; }

private:
    GlContext() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _software = false;
    int _msaaSamples = 1;
};

}  // namespace engine::render
