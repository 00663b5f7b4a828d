#include "game/app/DesktopFrontEnd.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/save/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/FrameLimiter.h"
#include "engine/window/ScreenSync.h"
#include "game/app/AutoplayRun.h"
#include "game/app/FrameDrawer.h"
#include "game/app/Program.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/GameApplication.h"

namespace clackway {

std::unique_ptr<engine::window::DesktopWindow> OpenDesktopWindow(std::string& why) {
    using engine::window::DesktopWindow;
    if (!DesktopWindow::DisplayAvailable(&why)) return nullptr;
    DesktopWindow::Options options;
    options.sizeFile = engine::save::DataFolder::path() / DesktopWindow::SIZE_FILE_NAME;
    try {
        auto window = std::make_unique<DesktopWindow>(options);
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

int RunDesktop(const CommandLine& commandLine, engine::window::DesktopWindow& window) {
    ApplyAdsMode(commandLine);

    GameApplication::Options applicationOptions;
    applicationOptions.seed = commandLine.seed;
    // The speakers, unless the mix is to be written to a file instead.
    if (commandLine.audioOut) applicationOptions.audioOut = *commandLine.audioOut;
    applicationOptions.audioDevice = !commandLine.audioOut;
    GameApplication application(applicationOptions);
    engine::window::ScreenSync& screen = engine::window::ScreenSync::Install(application.engine());
    FrameDrawer drawer(application, window.context());

    const std::unique_ptr<AutoplayDriver> driver = StartRun(application, commandLine);
    bool driving = driver != nullptr;
    engine::Log::Info("Desktop window open at {}x{} ({}x{} pixels)", window.windowSize().x, window.windowSize().y,
                      window.drawableSize().x, window.drawableSize().y);

    engine::window::FrameLimiter limiter;
    static_cast<void>(limiter.EndFrame(0));
    float frameSeconds = GameApplication::HEADLESS_FRAME_SECONDS;
    std::int64_t frames = 0;
    double realSeconds = 0.0;
    for (;;) {
        window.PumpEvents(application.ui().pointer());
        if (window.closeRequested() || application.quitRequested()) break;
        const glm::ivec2 drawable = window.drawableSize();
        // A minimised window may report no area; the game keeps the last size meanwhile.
        if (drawable.x > 0 && drawable.y > 0) screen.SetSize(drawable, window.pixelScale());
        drawer.BeginFrame();
        // The autoplay steps at its own fixed rate, which the limiter's 60 frames a second turn into real time.
        if (driving) driving = driver->Step();
        if (!driving) application.Step(frameSeconds);
        window.context().SwapBuffers();
        const auto length = limiter.EndFrame(engine::window::FrameLimiter::PacedRate(
            engine::Application::targetFrameRate(), engine::Application::vSyncCount(), window.refreshRate()));
        frameSeconds = std::clamp(std::chrono::duration<float>(length).count(), 0.0f, MAX_FRAME_SECONDS);
        ++frames;
        realSeconds += std::chrono::duration<double>(length).count();
    }
    engine::Log::Info("Desktop window closed after {} frames ({:.1f} a second); quitting", frames,
                      realSeconds > 0.0 ? static_cast<double>(frames) / realSeconds : 0.0);
    window.SaveSize();
    return static_cast<int>(ExitCode::Ok);
}

}  // namespace clackway
