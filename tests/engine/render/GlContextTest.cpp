/*
 * Makes real hidden GL contexts on SDL's offscreen driver and checks their size, version, sample
 * count and cleared pixels, and that a bad size throws. Tests that need a working context skip
 * where none can be made.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "tests/engine/render/GlTestContext.h"

namespace {

TEST(GlContext, HiddenOffscreenContextClearsAndReadsBack) {
    // The macro declares `context` and may return from the test, so it has to stand directly in
    // the test body.
    CLACKWAY_GL_CONTEXT_OR_SKIP(context, 64, 64, 4);
    EXPECT_TRUE(context->offscreenDriver());
    EXPECT_EQ(context->drawableSize(), glm::ivec2(64, 64));
    EXPECT_GE(context->msaaSamples(), 1);

    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Folds the version into one number, so 3.3 gives 33 and 4.0 gives 40.
    EXPECT_GE(major * 10 + minor, 33);

    glViewport(0, 0, 64, 64);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<std::uint8_t, 4> centre{};
    std::array<std::uint8_t, 4> corner{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre.data());
    // GL counts rows from the bottom, so (0, 63) is the top left pixel.
    glReadPixels(0, 63, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The clear colour times 255 gives whole numbers (0.2 * 255 = 51), so the comparison can be
    // exact.
    const std::array<std::uint8_t, 4> expected{51, 102, 153, 255};
    EXPECT_EQ(centre, expected);
    EXPECT_EQ(corner, expected);
    // Swapped only after reading, since a swap may leave the back buffer undefined.
    context->SwapBuffers();
}

TEST(GlContext, ContextsCanBeMadeOneAfterAnother) {
    for (int i = 0; i < 2; ++i) {
        // Each pass destroys its context at the end of the scope, before the next is made. The
        // unequal sides would show up swapped dimensions.
        CLACKWAY_GL_CONTEXT_OR_SKIP(context, 32, 16, 1);
        EXPECT_EQ(context->drawableSize(), glm::ivec2(32, 16));
    }
}

// On a software rasteriser the lighter sample count asked for applies; on a GPU the usual one.
TEST(GlContext, SoftwareRasterisersTakeTheirOwnSampleCount) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::render::GlContext::Options options;
    options.width = 32;
    options.height = 32;
    options.msaaSamples = 4;
    options.softwareMsaaSamples = 1;
    std::unique_ptr<engine::render::GlContext> context;
    // The shared macro takes no software sample count, so this test creates its context and skips
    // by itself.
    try {
        context = engine::render::GlContext::Create(options);
    } catch (const engine::render::GlError& error) {
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << error.what();
    }
    const std::string renderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The expected answer comes from the driver's own renderer string, which names Mesa's software
    // rasterisers.
    EXPECT_EQ(context->softwareRenderer(), renderer.find("llvmpipe") != std::string::npos ||
                                               renderer.find("softpipe") != std::string::npos ||
                                               renderer.find("swrast") != std::string::npos)
        << renderer;
    // Software must give exactly the 1 asked for; elsewhere more than 1 is enough, as a driver may
    // not grant exactly 4.
    if (context->softwareRenderer())
        EXPECT_EQ(context->msaaSamples(), 1);
    else
        EXPECT_GT(context->msaaSamples(), 1);
}

TEST(GlContext, NonPositiveSizeIsAnError) {
    engine::render::GlContext::Options options;
    // Only the width is bad; the height keeps its default.
    options.width = 0;
    EXPECT_THROW(engine::render::GlContext::Create(options), engine::render::GlError);
}

}  // namespace
