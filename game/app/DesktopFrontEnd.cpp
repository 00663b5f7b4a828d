/*
 * Opens the game's window and plays the game in it until the window closes, the game quits or the
 * run ends. Both open functions go through OpenWindow, which answers an unusable display with null
 * and a reason. RunDesktop builds the application, the drawer and the run in that order, then
 * loops: events in, screen size, one step, buffers swapped, wait. The length the limiter measures
 * feeds the next step. The run is torn down before its errors are counted and the exit code is
 * chosen.
 */
#include "game/app/DesktopFrontEnd.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/save/DataFolder.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/FrameLimiter.h"
#include "engine/window/ScreenSync.h"
#include "game/app/AutoplayRun.h"
#include "game/app/ErrorCounter.h"
#include "game/app/FrameDrawer.h"
#include "game/app/GameRun.h"
#include "game/app/Program.h"
#include "game/app/ReplayRun.h"
#include "game/scenes/GameApplication.h"

namespace clackway {

namespace {

// The display is checked twice, before the window is built and again on the finished window. A
// GlError becomes null with its text in `why`; other exceptions pass through to the caller.
std::unique_ptr<engine::window::DesktopWindow> OpenWindow(const std::filesystem::path& dataFolder, bool early,
                                                          std::string& why) {
    using engine::window::DesktopWindow;
    if (!DesktopWindow::DisplayAvailable(&why)) return nullptr;
    try {
        auto window = std::make_unique<DesktopWindow>(GameWindowOptions(dataFolder, early));
        // A window whose context runs on an off-screen driver would show the player nothing, so it
        // is destroyed here and reported as no display.
        if (window->context().offscreenDriver()) {
            why = "the display could not be opened";
            return nullptr;
        }
        return window;
    } catch (const engine::render::GlError& error) {
        why = error.what();
        return nullptr;
    }
}

}  // namespace

engine::window::DesktopWindow::Options GameWindowOptions(const std::filesystem::path& dataFolder, bool early) {
    engine::window::DesktopWindow::Options options;
    options.sizeFile = dataFolder / engine::window::DesktopWindow::SIZE_FILE_NAME;
    options.softwareMsaaSamples = SOFTWARE_MSAA_SAMPLES;
    options.visible = !early;
    options.deferWarnings = early;
    return options;
}

std::unique_ptr<engine::window::DesktopWindow> OpenDesktopWindow(std::string& why) {
    return OpenWindow(engine::save::DataFolder::path(), false, why);
}

std::unique_ptr<engine::window::DesktopWindow> OpenDesktopWindowEarly(const std::filesystem::path& dataFolder,
                                                                      std::string& why) {
    return OpenWindow(dataFolder, true, why);
}

int RunDesktop(const CommandLine& commandLine, engine::window::DesktopWindow& window, RunTape* tape) {
    ApplyAdsMode(commandLine);
    RunRecorder* recorder = tape ? tape->recorder : nullptr;
    const bool replaying = tape && tape->player;

    GameApplication::Options applicationOptions;
    applicationOptions.seed = commandLine.seed;
    // The speakers, unless the mix is to be written to a file instead.
    if (commandLine.audioOut) applicationOptions.audioOut = *commandLine.audioOut;
    applicationOptions.audioDevice = !commandLine.audioOut;
    // Declared outside the block so that it outlives the application and also counts errors logged
    // while the run and the application are destroyed.
    ErrorCounter errors;
    bool gaveUp = false;
    {
        GameApplication application(applicationOptions);
        engine::window::ScreenSync& screen = engine::window::ScreenSync::Install(application.engine());
        FrameDrawer drawer(application, window.context());

        GameRun run(application, commandLine, tape);
        engine::Log::Info("Desktop window open at {}x{} ({}x{} pixels)", window.windowSize().x, window.windowSize().y,
                          window.drawableSize().x, window.drawableSize().y);

        // A replay takes its input from the recording: the window's own goes to a pointer nobody reads, and a back
        // key pressed meanwhile is forgotten. Closing the window still ends it.
        engine::ui::PointerSource ignored;
        engine::ui::PointerSource& pointer = replaying ? ignored : application.ui().pointer();

        engine::window::FrameLimiter limiter;
        // The length this first call returns is dropped, so it enters neither frameSeconds nor
        // realSeconds; the first step uses the fixed headless length instead.
        static_cast<void>(limiter.EndFrame(0));
        float frameSeconds = GameApplication::HEADLESS_FRAME_SECONDS;
        std::int64_t frames = 0;
        double realSeconds = 0.0;
        // Zero matches no usable size, so outside a replay the first frame with an area sets the
        // screen and, when recording, notes the starting size.
        glm::ivec2 screenSize{0};
        float screenScale = 0.0f;
        for (;;) {
            window.PumpEvents(pointer);
            if (replaying) {
                engine::Input::Reset();
                // Nobody else drains it: a mouse moving over a long replay would otherwise pile up here.
                ignored.Drain([](const engine::ui::PointerSource::Event&) {});
            }
            // Checked after the events and before the step, so a close request ends the loop
            // without another frame.
            if (window.closeRequested() || application.quitRequested()) break;
            const glm::ivec2 drawable = window.drawableSize();
            // A minimised window may report no area; the game keeps the last size meanwhile.
            const float pixelScale = window.pixelScale();
            if (!replaying && drawable.x > 0 && drawable.y > 0 &&
                (drawable != screenSize || pixelScale != screenScale)) {
                screenSize = drawable;
                screenScale = pixelScale;
                screen.SetSize(drawable, pixelScale);
                if (recorder) recorder->ScreenChanged(drawable, pixelScale);
            }
            drawer.BeginFrame();
            // The autoplay steps at its own fixed rate, which the limiter's 60 frames a second turn into real time.
            const bool wasDriving = run.driving();
            // False leaves the loop before SwapBuffers: nothing was stepped, so there is no new
            // frame to show.
            if (!run.Step(frameSeconds, !commandLine.quitAfterAutoplay)) break;
            if (wasDriving && !run.driving()) engine::Log::Info("The autoplay's run is over: the mouse has the game");
            window.context().SwapBuffers();
            const auto length = limiter.EndFrame(engine::window::FrameLimiter::PacedRate(
                engine::Application::targetFrameRate(), engine::Application::vSyncCount(), window.refreshRate()));
            // After a stall of 0.25 s the next step moves the game by 0.1 s, while realSeconds
            // takes the full 0.25 s for the average logged at the end.
            frameSeconds = std::clamp(std::chrono::duration<float>(length).count(), 0.0f, MAX_FRAME_SECONDS);
            ++frames;
            realSeconds += std::chrono::duration<double>(length).count();
        }
        // Read inside the block because the driver belongs to `run`, which ends with it.
        gaveUp = run.driver() && run.driver()->result().gaveUp;
        engine::Log::Info("Desktop window closed after {} frames ({:.1f} a second); quitting", frames,
                          realSeconds > 0.0 ? static_cast<double>(frames) / realSeconds : 0.0);
    }
    // GameRun's destructor has put its lines on the tape by now. The count is taken before the
    // summary error below is logged, so that line is not in it.
    if (tape) tape->errors = errors.errors();
    window.SaveSize();
    // Ended by the autoplay rather than by a player, the run answers as a headless autoplay would.
    if (commandLine.quitAfterAutoplay && (gaveUp || errors.errors() > 0)) {
        if (errors.errors() > 0) engine::Log::Error("The run logged {} error(s)", errors.errors());
        return static_cast<int>(ExitCode::Failed);
    }
    return static_cast<int>(ExitCode::Ok);
}

}  // namespace clackway
