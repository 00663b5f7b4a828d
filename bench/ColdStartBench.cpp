// Cold start: one iteration launches this program afresh as a child (a new process over an empty data folder)
// that starts the game as the desktop front end does, on a virtual X display of the benchmark's own (Xvfb, with
// Mesa's software GL), and stops at the first interactive frame: the game scene up, drawn and hearing a mouse
// press on its steering input, the press sent through SDL's event queue. Frames are stepped by their real length
// and paced as in the desktop loop, so the splash's own waits (the advert services, its fade) count as they do
// for a player. The iteration's time runs from the fork to that frame; the counters split it into the steps of
// the start, each from the end of the one before (the first from the process's start as the system records it,
// /proc/self/stat, to the clock tick), and give the first frame shown from the process's start. Seven launches;
// read the median line.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/SceneLoading.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/rx/Subscription.h"
#include "engine/save/DataFolder.h"
#include "engine/text/Font.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DesktopWindow.h"
#include "engine/window/FrameLimiter.h"
#include "engine/window/ScreenSync.h"
#include "engine/window/VirtualDisplay.h"
#include "game/app/DesktopFrontEnd.h"
#include "game/app/FrameDrawer.h"
#include "game/app/HeadlessFrontEnd.h"
#include "game/flow/SceneLoader.h"
#include "game/player/ObservableFloatingStartPositionInput.h"
#include "game/scenes/GameApplication.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* CHILD_FLAG = "--cold-start-child";
// Frames the child waits for an interactive game scene before it gives up.
constexpr int MAX_FRAMES = 60 * 30;
// The steps of the start, in order, as the child reports them.
constexpr const char* STEPS[] = {"main",     "display", "window", "content",     "data_folder", "engine",
                                 "renderer", "drawer",  "start",  "first_frame", "game_scene",  "interactive"};

double BootSeconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// When this process started, on the boot-time clock, from /proc/self/stat's 22nd field.
double ProcessStartSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces; the fields after its closing parenthesis do not.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The child: the desktop front end's start, step by step, each step's end printed as "step <name> <boot seconds>".
int RunChild(const char* dataDir) {
    const double processStart = ProcessStartSeconds();
    std::printf("start %.6f\n", processStart);
    auto step = [](const char* name) { std::printf("step %s %.6f\n", name, BootSeconds()); };
    step("main");

    // As the program starts: the content is checked on a worker while the window opens hidden and the UI's font
    // bakes; the data folder waits for the check.
    std::future<void> content = clackway::StartContentCheck(engine::resources::Resources::Instance());
    const engine::text::FontPrefetch font{engine::text::Font::Options{}};
    using engine::window::DesktopWindow;
    std::string why;
    if (!DesktopWindow::DisplayAvailable(&why)) {
        std::printf("error no display: %s\n", why.c_str());
        return 1;
    }
    step("display");
    std::unique_ptr<DesktopWindow> window;
    try {
        window = std::make_unique<DesktopWindow>(clackway::GameWindowOptions(dataDir, true));
    } catch (const engine::render::GlError& error) {
        std::printf("error no window: %s\n", error.what());
        return 1;
    }
    step("window");
    content.get();
    step("content");
    engine::save::DataFolder::Initialize(dataDir);
    engine::Log::OpenFile(engine::save::DataFolder::path().string());
    window->LogDeferredWarnings();
    window->Show();
    step("data_folder");

    clackway::GameApplication application(clackway::GameApplication::Options{});
    step("engine");
    engine::window::ScreenSync& screen = engine::window::ScreenSync::Install(application.engine());
    // Installed ahead of the frame drawer (which takes this one) to tell the renderer's cost from the UI's.
    engine::render::RenderSystem::Install(application.engine(), window->context());
    step("renderer");
    clackway::FrameDrawer drawer(application, window->context());
    step("drawer");
    application.Start();
    step("start");

    engine::window::FrameLimiter limiter;
    static_cast<void>(limiter.EndFrame(0));
    float frameSeconds = clackway::GameApplication::HEADLESS_FRAME_SECONDS;
    bool heard = false;
    bool held = false;
    bool sceneUp = false;
    engine::rx::Subscription begin;
    bool listening = false;
    for (int frame = 0; frame < MAX_FRAMES && !heard; ++frame) {
        engine::di::Container* game = application.sceneLoading().SceneContainer(clackway::GameSceneLoader::SCENE_NAME);
        if (game && !listening) {
            if (auto* input = game->TryResolve<clackway::ObservableFloatingStartPositionInput>()) {
                begin = input->BeginAsObservable().Subscribe([&heard](const glm::vec2&) { heard = true; });
                listening = true;
            }
        }
        // Once the game scene is there, the mouse presses on its input every other frame until it is heard.
        if (listening) {
            const glm::vec2 windowSize = window->windowSize();
            SDL_Event event{};
            event.type = held ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            event.button.windowID = SDL_GetWindowID(window->context().window());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = held ? SDL_RELEASED : SDL_PRESSED;
            event.button.x = static_cast<int>(windowSize.x * 0.5f);
            event.button.y = static_cast<int>(windowSize.y * 0.6f);
            SDL_PushEvent(&event);
            held = !held;
        }
        window->PumpEvents(application.ui().pointer());
        screen.SetSize(window->drawableSize(), window->pixelScale());
        drawer.BeginFrame();
        application.Step(frameSeconds);
        window->context().SwapBuffers();
        // Paced and timed as the desktop loop does: the splash's waits run on real time.
        const auto length = limiter.EndFrame(engine::window::FrameLimiter::PacedRate(
            engine::Application::targetFrameRate(), engine::Application::vSyncCount(), window->refreshRate()));
        frameSeconds = std::clamp(std::chrono::duration<float>(length).count(), 0.0f, clackway::MAX_FRAME_SECONDS);
        if (frame == 0) step("first_frame");
        if (game && !sceneUp) {
            sceneUp = true;
            step("game_scene");
        }
        if (heard) {
            step("interactive");
            std::printf("frames %d\n", frame + 1);
        }
    }
    std::fflush(stdout);
    if (!heard) {
        std::printf("error the game scene never heard the mouse\n");
        return 1;
    }
    return 0;
}

// One child's report: the fork's time, the process's start, and each step's end (all boot seconds).
struct Launch {
    double forked = 0.0;
    double processStart = 0.0;
    std::map<std::string, double> steps;
    int frames = 0;
    std::string error;
};

Launch LaunchChild(const std::string& self, const std::string& display, const fs::path& dataDir) {
    Launch launch;
    int out[2];
    if (::pipe(out) != 0) {
        launch.error = "no pipe";
        return launch;
    }
    launch.forked = BootSeconds();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        const std::string dir = dataDir.string();
        const char* argv[] = {self.c_str(), CHILD_FLAG, dir.c_str(), nullptr};
        ::execv(self.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "start") {
            words >> launch.processStart;
        } else if (kind == "step") {
            std::string name;
            double at = 0.0;
            words >> name >> at;
            launch.steps[name] = at;
        } else if (kind == "frames") {
            words >> launch.frames;
        } else if (kind == "error") {
            launch.error = line.substr(6);
        }
    }
    if (launch.error.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        launch.error = "the child failed (status " + std::to_string(status) + ")";
    if (launch.error.empty() && !launch.steps.contains("interactive")) launch.error = "no interactive frame reported";
    return launch;
}

std::string& SelfPath() {
    static std::string path;
    return path;
}

void ColdStart(benchmark::State& state) {
    const engine::window::VirtualDisplay display;
    if (!display.name()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const fs::path root = fs::temp_directory_path() / ("clackway-cold-start-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(root);
        const Launch launch = LaunchChild(SelfPath(), *display.name(), root);
        if (!launch.error.empty()) {
            state.SkipWithError(launch.error.c_str());
            break;
        }
        state.SetIterationTime(launch.steps.at("interactive") - launch.forked);
        // Each step's share of the start: from the previous step's end (the first from the process's start).
        double previous = launch.processStart;
        for (const char* name : STEPS) {
            const auto it = launch.steps.find(name);
            if (it == launch.steps.end()) continue;
            state.counters[std::string(name) + "_ms"] = (it->second - previous) * 1000.0;
            previous = it->second;
        }
        state.counters["first_frame_shown_ms"] = (launch.steps.at("first_frame") - launch.processStart) * 1000.0;
        state.counters["since_process_start_ms"] = (launch.steps.at("interactive") - launch.processStart) * 1000.0;
        state.counters["frames"] = launch.frames;
    }
    fs::remove_all(root);
}
BENCHMARK(ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], CHILD_FLAG) == 0) return RunChild(argv[2]);
    SelfPath() = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
