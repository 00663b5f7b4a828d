#pragma once
// A hidden GL context for drawing tests, always on SDL's offscreen driver so that runs need no display and give the
// same pixels everywhere. Tests skip (with the reason) where no context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/GlContext.h"

namespace test_render {

// The context, or null with the reason in `why` when none comes up.
inline std::unique_ptr<engine::render::GlContext> MakeOffscreenContext(int width, int height, int msaaSamples,
                                                                       std::string& why) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::render::GlContext::Options options;
    options.width = width;
    options.height = height;
    options.msaaSamples = msaaSamples;
    try {
        return engine::render::GlContext::Create(options);
    } catch (const engine::render::GlError& error) {
        why = error.what();
        return nullptr;
    }
}

}  // namespace test_render

// Declares `context` in the test body, or skips the test when no GL context can be made here.
#define CLACKWAY_GL_CONTEXT_OR_SKIP(context, width, height, samples)                              \
    std::string context##Why;                                                                     \
    auto context = test_render::MakeOffscreenContext((width), (height), (samples), context##Why); \
    if (!context) GTEST_SKIP() << "no OpenGL 3.3 context here: " << context##Why
