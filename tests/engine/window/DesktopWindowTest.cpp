// The desktop window as a phone: synthetic SDL events (pushed on the offscreen driver) become the pointer feed, the
// back key, the application pause, the fullscreen toggle and the quit; the windowed size survives a restart and a
// damaged size file falls back to the default. Window tests skip, with the reason, where no context comes up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerSource.h"
#include "engine/window/DesktopWindow.h"

namespace {

namespace fs = std::filesystem;
using engine::ui::PointerSource;
using engine::window::DesktopWindow;
using Kind = PointerSource::Kind;

constexpr int WIDTH = 200;
constexpr int HEIGHT = 400;

fs::path TempFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / "clackway-window-test" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The options of a hidden test window on the offscreen driver.
DesktopWindow::Options HiddenOptions(std::optional<fs::path> sizeFile = std::nullopt) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DesktopWindow::Options options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.visible = false;
    options.msaaSamples = 1;
    options.sizeFile = std::move(sizeFile);
    return options;
}

// A hidden window on the offscreen driver, or null with the reason.
std::unique_ptr<DesktopWindow> OpenHidden(std::string& why, std::optional<fs::path> sizeFile = std::nullopt) {
    const DesktopWindow::Options options = HiddenOptions(std::move(sizeFile));
    try {
        return std::make_unique<DesktopWindow>(options);
    } catch (const engine::render::GlError& error) {
        why = error.what();
        return nullptr;
    }
}

#define OPEN_WINDOW_OR_SKIP(window, ...)                  \
    std::string window##Why;                              \
    auto window = OpenHidden(window##Why, ##__VA_ARGS__); \
    if (!window) GTEST_SKIP() << "no window here: " << window##Why

struct Seen {
    Kind kind;
    glm::vec2 position;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << static_cast<int>(seen.kind) << "@(" << seen.position.x << "," << seen.position.y << ")";
}

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Reset();
        engine::Input::Reset();
        window = OpenHidden(why);
        if (!window) GTEST_SKIP() << "no window here: " << why;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { engine::Application::Reset(); }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        Push(e);
    }
    void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        Push(e);
    }
    // Pumps the window and answers what reached the pointer feed.
    std::vector<Seen> Pump() {
        window->PumpEvents(pointer);
        std::vector<Seen> seen;
        pointer.Drain([&seen](const PointerSource::Event& e) { seen.push_back({e.kind, e.position}); });
        return seen;
    }

    std::string why;
    std::unique_ptr<DesktopWindow> window;
    PointerSource pointer;
};

TEST_F(WindowEvents, TheLeftMouseButtonIsTheFingerInPixelsWithYUp) {
    ASSERT_EQ(window->windowSize(), glm::ivec2(WIDTH, HEIGHT));
    ASSERT_EQ(window->drawableSize(), glm::ivec2(WIDTH, HEIGHT));
    Mouse(SDL_MOUSEMOTION, 50, 50);                      // hovering: no finger on the glass
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);  // other buttons are not the finger
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 60);
    Mouse(SDL_MOUSEMOTION, 30, 60);                        // no movement, nothing new
    Mouse(SDL_MOUSEMOTION, 90, 10, 0, SDL_TOUCH_MOUSEID);  // a touch's mouse echo is not a second source
    Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONUP, 40, 200);
    Mouse(SDL_MOUSEMOTION, 70, 70);
    EXPECT_EQ(Pump(), (std::vector<Seen>{{Kind::Down, {10, 380}}, {Kind::Move, {30, 340}}}));
    EXPECT_EQ(Pump(), (std::vector<Seen>{{Kind::Up, {40, 200}}}));
    EXPECT_FALSE(pointer.isPressed());
}

// Whatever polls the pointer once a frame sees a click quicker than a frame held for one frame; what came after
// the release waits with it, in order.
TEST_F(WindowEvents, AClickWithinOneFrameIsHeldForAFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEBUTTONUP, 10, 20);
    Key(SDLK_ESCAPE);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 60);
    Mouse(SDL_MOUSEBUTTONUP, 50, 60);
    Mouse(SDL_MOUSEBUTTONDOWN, 70, 80);
    EXPECT_EQ(Pump(), (std::vector<Seen>{{Kind::Down, {10, 380}}}));
    EXPECT_TRUE(pointer.isPressed());
    EXPECT_EQ(Pump(), (std::vector<Seen>{{Kind::Up, {10, 380}}, {Kind::Down, {50, 340}}}));
    EXPECT_TRUE(pointer.isPressed());
    EXPECT_EQ(Pump(), (std::vector<Seen>{{Kind::Up, {50, 340}}, {Kind::Down, {70, 320}}}));
    EXPECT_EQ(Pump(), std::vector<Seen>{});
    EXPECT_TRUE(pointer.isPressed());
}

// A press on a window whose focus notice comes late (a window manager focuses on the click) is not ended by it.
TEST_F(WindowEvents, APressWhilePausedResumesBeforeItGoesDown) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Mouse(SDL_MOUSEMOTION, 20, 20);
    EXPECT_EQ(Pump(),
              (std::vector<Seen>{
                  {Kind::Pause, {0, 0}}, {Kind::Resume, {0, 0}}, {Kind::Down, {10, 380}}, {Kind::Move, {20, 380}}}));
    EXPECT_FALSE(window->paused());
    EXPECT_TRUE(pointer.isPressed());
}

TEST_F(WindowEvents, OneTouchAtATimeAndNeverAlongsideTheMouse) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored while the first is down
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);       // so is the mouse
    Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 7, 0.75f, 1.0f);
    Mouse(SDL_MOUSEBUTTONUP, 1, 1);
    Finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f);  // free again
    EXPECT_EQ(Pump(), (std::vector<Seen>{{Kind::Down, {100, 300}}, {Kind::Move, {50, 200}}}));
    EXPECT_EQ(Pump(), (std::vector<Seen>{{Kind::Up, {150, 0}}, {Kind::Down, {0, 400}}}));
}

TEST_F(WindowEvents, LosingFocusPausesOnceAndLiftsTheHeldFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 20, 40);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Mouse(SDL_MOUSEBUTTONUP, 99, 99);  // the release that did reach us after all changes nothing
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Pump(), (std::vector<Seen>{{Kind::Down, {10, 380}},
                                         {Kind::Move, {20, 360}},
                                         {Kind::Pause, {0, 0}},
                                         {Kind::Up, {20, 360}},
                                         {Kind::Resume, {0, 0}}}));
    EXPECT_FALSE(window->paused());
    EXPECT_FALSE(pointer.isPressed());
}

TEST_F(WindowEvents, EscapeAndTheBackButtonAreTheBackKey) {
    struct Case {
        SDL_Keycode key;
        Uint8 repeat;
        bool back;
    };
    for (const Case c : {Case{SDLK_ESCAPE, 0, true}, Case{SDLK_AC_BACK, 0, true}, Case{SDLK_ESCAPE, 1, false},
                         Case{SDLK_SPACE, 0, false}}) {
        engine::Engine engine;
        engine.Step(0.02f);
        Key(c.key, KMOD_NONE, c.repeat);
        EXPECT_TRUE(Pump().empty());
        EXPECT_FALSE(engine::Input::GetBackKeyDown());
        engine.Step(0.02f);
        EXPECT_EQ(engine::Input::GetBackKeyDown(), c.back) << c.key << " repeat " << int{c.repeat};
        engine::Input::Reset();
    }
}

TEST_F(WindowEvents, F11AndAltEnterToggleFullscreen) {
    Key(SDLK_RETURN);
    Pump();
    EXPECT_FALSE(window->fullscreen());
    Key(SDLK_F11);
    Pump();
    if (!window->fullscreen()) GTEST_SKIP() << "this video driver has no fullscreen";
    Key(SDLK_RETURN, KMOD_LALT);
    Pump();
    EXPECT_FALSE(window->fullscreen());
    Key(SDLK_KP_ENTER, KMOD_RALT);
    Pump();
    EXPECT_TRUE(window->fullscreen());
    Key(SDLK_F11, KMOD_NONE, 1);
    Pump();
    EXPECT_TRUE(window->fullscreen());
}

TEST_F(WindowEvents, ClosingTheWindowAsksTheApplicationToQuit) {
    for (const bool quitEvent : {false, true}) {
        engine::Application::Reset();
        window = OpenHidden(why);
        ASSERT_TRUE(window) << why;
        EXPECT_FALSE(window->closeRequested());
        if (quitEvent) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            Push(e);
        } else {
            Window(SDL_WINDOWEVENT_CLOSE);
        }
        Pump();
        EXPECT_TRUE(window->closeRequested()) << quitEvent;
        EXPECT_TRUE(engine::Application::quitRequested()) << quitEvent;
    }
}

// On a high-DPI display the drawable has more pixels than the window has units: the finger lands on the pixel under
// it, y up, for the mouse and for touch alike. (Test displays here report one pixel per unit, so the sizes are given.)
TEST(DesktopWindowMapping, PositionsScaleToDrawablePixelsWithYUp) {
    struct Case {
        glm::ivec2 window, drawable;
        glm::vec2 mouse, expected;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}, {0, 0}, {0, 960}},         {{540, 960}, {540, 960}, {270, 960}, {270, 0}},
        {{540, 960}, {1080, 1920}, {270, 480}, {540, 960}}, {{540, 960}, {1080, 1920}, {100, 60}, {200, 1800}},
        {{400, 800}, {600, 1200}, {400, 0}, {600, 1200}},
    };
    for (const Case& c : cases) {
        const glm::vec2 at = DesktopWindow::WindowToScreen(c.mouse, c.window, c.drawable);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.drawable.x << " px for " << c.window.x << " units";
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.drawable.x << " px for " << c.window.x << " units";
        const glm::vec2 touch = DesktopWindow::TouchToScreen(c.mouse / glm::vec2(c.window), c.drawable);
        EXPECT_NEAR(touch.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(touch.y, c.expected.y, 1e-3f);
    }
    // A window the driver reports as empty (minimised) passes positions through rather than dividing by zero.
    const glm::vec2 at = DesktopWindow::WindowToScreen({5, 7}, {0, 0}, {0, 0});
    EXPECT_EQ(at, glm::vec2(5, 7));
}

TEST(DesktopWindowSize, TheWindowedSizeIsRememberedAcrossRuns) {
    const fs::path file = TempFolder("remembered") / DesktopWindow::SIZE_FILE_NAME;
    {
        OPEN_WINDOW_OR_SKIP(window, file);
        EXPECT_EQ(window->windowSize(), glm::ivec2(WIDTH, HEIGHT));
        SDL_SetWindowSize(window->context().window(), 250, 450);
        PointerSource pointer;
        window->PumpEvents(pointer);
        EXPECT_EQ(window->windowedSize(), glm::ivec2(250, 450));
    }
    EXPECT_EQ(DesktopWindow::LoadSize(file), glm::ivec2(250, 450));
    OPEN_WINDOW_OR_SKIP(again, file);
    EXPECT_EQ(again->windowSize(), glm::ivec2(250, 450));
}

TEST(DesktopWindowSize, ADamagedSizeFileReadsAsNoneAndIsLogged) {
    const fs::path folder = TempFolder("damaged");
    const fs::path file = folder / DesktopWindow::SIZE_FILE_NAME;
    EXPECT_EQ(DesktopWindow::LoadSize(file), std::nullopt);  // none yet: nothing to say
    for (const std::string& text :
         {std::string("not json"), std::string("[540, 960]"), std::string(R"({"width": 540})"),
          std::string(R"({"width": 540.5, "height": 960})"), std::string(R"({"width": "540", "height": 960})"),
          std::string(R"({"width": 0, "height": 960})"), std::string(R"({"width": 540, "height": 99999999999})"),
          std::string(R"({"width": 540, "height": 960, "pad": ")") + std::string(5000, 'x') + "\"}"}) {
        std::ofstream(file, std::ios::trunc) << text;
        engine::LogCapture log;
        EXPECT_EQ(DesktopWindow::LoadSize(file), std::nullopt) << text.substr(0, 60);
        EXPECT_EQ(log.lines().size(), 1u) << text.substr(0, 60);
    }
    ASSERT_TRUE(DesktopWindow::StoreSize(file, {300, 500}));
    EXPECT_EQ(DesktopWindow::LoadSize(file), glm::ivec2(300, 500));
}

TEST(DesktopWindowSize, AnEarlyWindowOpensHiddenAndHoldsItsWarningUntilAsked) {
    const fs::path file = TempFolder("deferred") / DesktopWindow::SIZE_FILE_NAME;
    std::ofstream(file, std::ios::trunc) << "not json";
    DesktopWindow::Options options = HiddenOptions(file);
    options.deferWarnings = true;
    engine::LogCapture log;
    std::unique_ptr<DesktopWindow> window;
    try {
        window = std::make_unique<DesktopWindow>(options);
    } catch (const engine::render::GlError& error) {
        GTEST_SKIP() << "no window here: " << error.what();
    }
    EXPECT_TRUE(log.lines().empty()) << "the log may not have its file yet";
    EXPECT_EQ(window->windowSize(), glm::ivec2(WIDTH, HEIGHT));
    window->LogDeferredWarnings();
    window->LogDeferredWarnings();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "window size: " + file.string() + " is not a JSON object; the default size is used");
    EXPECT_FALSE(window->context().shown());
    window->Show();
    EXPECT_TRUE(window->context().shown());
}

}  // namespace
