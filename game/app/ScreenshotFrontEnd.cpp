/*
 * Plays a run at a fixed time step into a hidden GL context, then reads the last frame back and
 * writes it as a PNG. The context comes first because the drawer renders into it. The application,
 * drawer and run live in an inner block, so they are destroyed while the context still exists and
 * before the error count is read.
 */
#include "game/app/ScreenshotFrontEnd.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/window/ScreenSync.h"
#include "game/app/AutoplayRun.h"
#include "game/app/ErrorCounter.h"
#include "game/app/FrameDrawer.h"
#include "game/app/GameRun.h"
#include "game/app/Program.h"
#include "game/app/ReplayRun.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/GameApplication.h"

namespace clackway {

int RunScreenshot(const CommandLine& commandLine, RunTape* tape) {
    ApplyAdsMode(commandLine);

    engine::render::GlContext::Options contextOptions;
    contextOptions.width = SCREENSHOT_WIDTH;
    contextOptions.height = SCREENSHOT_HEIGHT;
    contextOptions.visible = false;
    // One pixel per unit everywhere, so that screenshots compare across machines.
    contextOptions.highDpi = false;
    contextOptions.softwareMsaaSamples = SOFTWARE_MSAA_SAMPLES;
    // No event pump runs here, so Ctrl+C must stay the system's rather than become an SDL quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::unique_ptr<engine::render::GlContext> context;
    // Only a GL failure becomes an exit code here; any other exception passes on to the caller.
    try {
        context = engine::render::GlContext::Create(contextOptions);
    } catch (const engine::render::GlError& error) {
        std::fprintf(stderr, "clackway: cannot render a screenshot here: %s\n", error.what());
        return static_cast<int>(ExitCode::Failed);
    }

    ErrorCounter errors;
    bool gaveUp = false;
    {
        GameApplication::Options applicationOptions;
        applicationOptions.seed = commandLine.seed;
        if (commandLine.audioOut) applicationOptions.audioOut = *commandLine.audioOut;
        GameApplication application(applicationOptions);
        // The scale of 1 matches the context's highDpi = false, and the size is set before the
        // first step.
        engine::window::ScreenSync::Install(application.engine()).SetSize(context->drawableSize(), 1.0f);
        // The recording gets the same size and scale as the game.
        if (tape && tape->recorder) tape->recorder->ScreenChanged(context->drawableSize(), 1.0f);
        FrameDrawer drawer(application, *context);

        GameRun run(application, commandLine, tape);
        // The step length never depends on the wall clock, so a slow machine renders the same
        // frames.
        for (std::int64_t frame = 0; frame < commandLine.frames; ++frame) {
            drawer.BeginFrame();
            run.Step(GameApplication::HEADLESS_FRAME_SECONDS, true);
        }
        // Copied out because the run ends with this block; without an autoplay there is no driver
        // and the flag stays false.
        if (run.driver()) gaveUp = run.driver()->result().gaveUp;

        const std::vector<std::uint8_t> pixels = drawer.ReadPixels();
        try {
            FrameDrawer::WritePng(*commandLine.screenshot, drawer.frameSize(), pixels);
        } catch (const std::exception& error) {
            engine::Log::Error("screenshot: {}", error.what());
            return static_cast<int>(ExitCode::Failed);
        }
        engine::Log::Info("screenshot: frame {} written to {} ({}x{})", commandLine.frames, *commandLine.screenshot,
                          drawer.frameSize().x, drawer.frameSize().y);
    }
    if (tape) tape->errors = errors.errors();
    // The picture has been written by now, even when the result is a failure.
    if (gaveUp || errors.errors() > 0) return static_cast<int>(ExitCode::Failed);
    return static_cast<int>(ExitCode::Ok);
}

}  // namespace clackway
