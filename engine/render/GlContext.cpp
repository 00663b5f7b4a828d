#include "engine/render/GlContext.h"

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine::render {
namespace {

constexpr const char* OFFSCREEN_DRIVER = "offscreen";

bool UsingOffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, OFFSCREEN_DRIVER) == 0;
}

void SetContextAttributes() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

struct Opened {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// Opens the window and its context on the video driver that is initialised; nothing on failure (SDL_GetError says
// why).
Opened TryOpen(const GlContext::Options& options) {
    SetContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    Opened opened;
    opened.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (opened.window == nullptr) return {};
    opened.context = SDL_GL_CreateContext(opened.window);
    if (opened.context == nullptr) {
        SDL_DestroyWindow(opened.window);
        return {};
    }
    return opened;
}

// Mesa's CPU rasterisers name themselves in GL_RENDERER.
bool IsSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name == nullptr) return false;
    const std::string renderer(name);
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("swrast") != std::string::npos;
}

bool InitVideo() {
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps some allocations for the life of the process and is unloaded before the leak check runs,
// which then cannot name it and reports them. Pinning every loaded library keeps what it holds reachable and its
// frames readable, so scripts/lsan.supp can match anything left by the driver's name.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void PinLoadedLibraries() {}
#endif

}  // namespace

std::unique_ptr<GlContext> GlContext::Create(const Options& options) {
    if (options.width <= 0 || options.height <= 0) throw GlError("GlContext: the window size must be positive");
    std::string firstError;
    Opened opened;
    if (InitVideo()) {
        opened = TryOpen(options);
        if (opened.window == nullptr) {
            firstError = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    } else {
        firstError = SDL_GetError();
    }
    if (opened.window == nullptr && !UsingOffscreenDriver()) {
        // No display (CI, servers): SDL's offscreen driver renders through EGL without one.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, OFFSCREEN_DRIVER, SDL_HINT_OVERRIDE);
        if (InitVideo()) {
            opened = TryOpen(options);
            if (opened.window == nullptr) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (opened.window != nullptr)
            Log::Info("GlContext: no display ({}), rendering with the offscreen driver", firstError);
    }
    if (opened.window == nullptr)
        throw GlError("GlContext: no OpenGL 3.3 context: " + firstError + (firstError.empty() ? "" : "; ") +
                      SDL_GetError());

    std::unique_ptr<GlContext> context(new GlContext());
    context->_window = opened.window;
    context->_context = opened.context;
    context->_offscreen = UsingOffscreenDriver();
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    context->_software = IsSoftwareRenderer();
    const int wanted =
        context->_software && options.softwareMsaaSamples ? *options.softwareMsaaSamples : options.msaaSamples;
    context->_msaaSamples = std::clamp(wanted, 1, std::max(1, static_cast<int>(maxSamples)));
    PinLoadedLibraries();
    // Frames are paced by the application's limiter, not by the display.
    SDL_GL_SetSwapInterval(0);
    return context;
}

GlContext::~GlContext() {
    if (_context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window != nullptr) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlContext::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

bool GlContext::shown() const noexcept {
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_SHOWN) != 0;
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

void GlContext::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace engine::render
