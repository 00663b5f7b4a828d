// The program's window paths: a screenshot run end to end writes the last frame at the phone's size, the desktop
// loop ends cleanly when the window is closed, and a plain start where no display exists says so and plays the
// headless autoplay instead. Runs that need a GL context skip, with the reason, where none comes up.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/GlContext.h"
#include "engine/save/DataFolder.h"
#include "engine/window/DesktopWindow.h"
#include "game/app/CommandLine.h"
#include "game/app/DesktopFrontEnd.h"
#include "game/app/Program.h"
#include "game/app/ScreenshotFrontEnd.h"
#include "tests/support/ProgramRun.h"

namespace clackway {
namespace {

namespace fs = std::filesystem;
using testing::RunWith;

fs::path Fresh(const std::string& name) {
    return testing::FreshFolder("desktop", name);
}

// Sets (or, with null, removes) an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Why no hidden GL context comes up here, or nothing when one does.
std::optional<std::string> NoGl() {
    try {
        engine::render::GlContext::Options options;
        options.width = 16;
        options.height = 16;
        options.msaaSamples = 1;
        static_cast<void>(engine::render::GlContext::Create(options));
        return std::nullopt;
    } catch (const engine::render::GlError& error) {
        return std::string(error.what());
    }
}

TEST(Desktop, AScreenshotRunWritesTheLastFrameAtThePhonesSize) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    if (const auto why = NoGl()) GTEST_SKIP() << "no OpenGL context here: " << *why;
    const fs::path folder = Fresh("screenshot");
    const fs::path png = folder / "shot.png";
    ASSERT_EQ(RunWith({"--screenshot", png.string(), "--frames", "30", "--data-dir", (folder / "data").string()}), 0);

    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(png.string().c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    ASSERT_TRUE(pixels) << png << ": " << stbi_failure_reason();
    EXPECT_EQ(width, SCREENSHOT_WIDTH);
    EXPECT_EQ(height, SCREENSHOT_HEIGHT);
    std::set<std::uint32_t> colours;
    const auto* rgba = reinterpret_cast<const std::uint32_t*>(pixels.get());
    for (int i = 0; i < width * height && colours.size() < 16; i += 7) colours.insert(rgba[i]);
    EXPECT_GT(colours.size(), 1u) << "the frame is one flat colour";
}

TEST(Desktop, TheDesktopLoopEndsCleanlyWhenTheWindowIsClosed) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const fs::path folder = Fresh("closed");
    engine::save::DataFolder::Set(folder);
    engine::window::DesktopWindow::Options options;
    options.visible = false;
    options.msaaSamples = 1;
    options.sizeFile = folder / engine::window::DesktopWindow::SIZE_FILE_NAME;
    std::unique_ptr<engine::window::DesktopWindow> window;
    try {
        window = std::make_unique<engine::window::DesktopWindow>(options);
    } catch (const engine::render::GlError& error) {
        GTEST_SKIP() << "no window here: " << error.what();
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_EQ(RunDesktop(CommandLine{}, *window), 0);
    EXPECT_TRUE(window->closeRequested());
}

TEST(Desktop, APlainStartWithoutADisplaySaysSoAndPlaysHeadless) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const fs::path folder = Fresh("no-display");
    ::testing::internal::CaptureStdout();
    const int code = RunWith({"--levels", "1", "--data-dir", folder.string()});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("No desktop window here (neither DISPLAY nor WAYLAND_DISPLAY is set): running a short "
                       "headless autoplay instead."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("cleared 1 of"), std::string::npos) << out;
}

}  // namespace
}  // namespace clackway
