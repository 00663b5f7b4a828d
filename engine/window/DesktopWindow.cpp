/*
 * Opens an SDL window with an OpenGL context, turns SDL's events into one pointer, back-key
 * presses and pauses, and keeps the windowed size in a JSON file. The constructor reads that file,
 * fits the size to the display and creates the context; the destructor writes a changed size back.
 * PumpEvents passes queued events to HandleEvent, and the press, move, release and pause paths
 * share one finger state, so each Down gets its Up before the next Down. DisplayAvailable may
 * leave a video reference behind a file-level flag, which the next constructor takes over.
 */
#include "engine/window/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/ui/PointerSource.h"

namespace engine::window {

namespace {

// The size file holds two numbers; anything longer is not ours and is not parsed.
constexpr std::size_t MAX_SIZE_FILE_BYTES = 4096;
// Share of the display's usable height a window may take, leaving room for its title bar.
constexpr float MAX_DISPLAY_HEIGHT_SHARE = 0.92f;

// A reference on SDL's video subsystem that a successful DisplayAvailable leaves to the window opened after it:
// each first reference connects to the display anew, which costs a start tens of milliseconds every time.
bool probeHoldsVideo = false;

// SDL counts subsystem references, so this gives back exactly the probe's one; clearing the flag
// makes a second call do nothing.
void ReleaseProbe() {
    if (!probeHoldsVideo) return;
    probeHoldsVideo = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Null is not headless: an unset variable leaves the choice of driver to SDL.
bool IsHeadlessDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A variable that is set but empty counts as unset.
bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool InRange(int value) {
    return value >= DesktopWindow::MIN_SIZE && value <= DesktopWindow::MAX_SIZE;
}

// The size scaled down, shape kept, to fit the first display's usable area (unchanged when it fits or when the
// display cannot be asked).
glm::ivec2 FitToDisplay(glm::ivec2 size) {
    // This reference is paired with the quit below. When the constructor already holds one, it
    // only raises SDL's count and opens no new connection.
    const bool initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!initialised) return size;
    SDL_Rect usable{};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!known) return size;
    // For 540x960 on a usable area of 1920x1010 the ratios are 3.56 and 929.2 / 960 = 0.968; the
    // smaller one wins and gives 522x929. The constructor has checked the range first, so neither
    // side is zero here.
    const float fit = std::min(static_cast<float>(usable.w) / static_cast<float>(size.x),
                               static_cast<float>(usable.h) * MAX_DISPLAY_HEIGHT_SHARE / static_cast<float>(size.y));
    if (fit >= 1.0f) return size;
    // Rounding down keeps the result inside the area. The minimum wins over both fit and shape: a
    // side that scales below 120 is raised to 120.
    return {std::max(DesktopWindow::MIN_SIZE, static_cast<int>(std::floor(static_cast<float>(size.x) * fit))),
            std::max(DesktopWindow::MIN_SIZE, static_cast<int>(std::floor(static_cast<float>(size.y) * fit)))};
}

}  // namespace

// The environment checks come first because they need no connection to the display; only then is
// SDL started to see which driver it really picks. Success keeps that reference for the
// constructor, while a headless driver's reference is given back at once.
bool DesktopWindow::DisplayAvailable(std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); IsHeadlessDriver(driver))
        return refuse(std::string("SDL_VIDEODRIVER is set to ") + driver);
#if defined(__linux__) && !defined(__ANDROID__)
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return refuse("neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
    // The flag can stand for one reference only, so an earlier probe's is returned before a new
    // one is taken.
    ReleaseProbe();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return refuse(std::string("no video: ") + SDL_GetError());
    const char* current = SDL_GetCurrentVideoDriver();
    const bool desktop = current != nullptr && !IsHeadlessDriver(current);
    const std::string name = current ? current : "none";
    if (!desktop) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return refuse("the only video driver is " + name);
    }
    probeHoldsVideo = true;
    return true;
}

std::optional<glm::ivec2> DesktopWindow::LoadSize(const std::filesystem::path& file) {
    std::string warning;
    const std::optional<glm::ivec2> size = ReadSize(file, warning);
    if (!warning.empty()) Log::Warning(warning);
    return size;
}

// A missing file gives no size and no warning. `warning` is written only for a damaged file and is
// otherwise left as it was, so callers pass in an empty string.
std::optional<glm::ivec2> DesktopWindow::ReadSize(const std::filesystem::path& file, std::string& warning) {
    const std::optional<std::string> text = save::AtomicFile::Read(file);
    if (!text) return std::nullopt;
    auto damaged = [&file, &warning](const char* what) {
        warning = fmt::format("window size: {} {}; the default size is used", file.string(), what);
        return std::nullopt;
    };
    if (text->size() > MAX_SIZE_FILE_BYTES) return damaged("is too long");
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return damaged("is not a JSON object");
    const auto width = json.find("width");
    const auto height = json.find("height");
    if (width == json.end() || height == json.end() || !width->is_number_integer() || !height->is_number_integer())
        return damaged("has no whole width and height");
    // Read as 64 bits so that the range is checked before narrowing: 4294967836 would otherwise
    // shrink to a plausible 540.
    const auto w = width->get<std::int64_t>();
    const auto h = height->get<std::int64_t>();
    if (w < MIN_SIZE || w > MAX_SIZE || h < MIN_SIZE || h > MAX_SIZE) return damaged("holds a size out of range");
    return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

// The range is not checked here; a size outside MIN_SIZE..MAX_SIZE would be written and then read
// back as damaged.
bool DesktopWindow::StoreSize(const std::filesystem::path& file, glm::ivec2 size) {
    const nlohmann::json json{{"width", size.x}, {"height", size.y}};
    return save::AtomicFile::Write(file, json.dump());
}

// The order matters: a remembered size replaces the options' one, the range check follows, and
// only then does the fit divide by the size. If this throws, the destructor does not run and the
// size file stays untouched.
DesktopWindow::DesktopWindow(const Options& options) : _sizeFile(options.sizeFile) {
    glm::ivec2 size{options.width, options.height};
    std::optional<glm::ivec2> remembered;
    if (_sizeFile) remembered = ReadSize(*_sizeFile, _deferredWarning);
    if (!options.deferWarnings) LogDeferredWarnings();
    if (remembered) size = *remembered;
    if (!InRange(size.x) || !InRange(size.y)) throw render::GlError("DesktopWindow: the window size is out of range");
    // One connection to the display for the fit and the context: the probe's, unless a headless driver has been
    // asked for since.
    if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) ReleaseProbe();
    // The probe's reference is used up first, and SDL is started only when there was none. A
    // failed start is not an error yet: creating the context is still tried, and its error is the
    // one the caller sees.
    bool videoHeld = std::exchange(probeHoldsVideo, false) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Safe to call on both the retry path and the normal one, since the exchange lets the
    // reference go only once.
    auto releaseVideo = [&videoHeld] {
        if (std::exchange(videoHeld, false)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    };
    size = FitToDisplay(size);

    render::GlContext::Options context;
    context.width = size.x;
    context.height = size.y;
    context.visible = options.visible;
    context.resizable = true;
    context.highDpi = true;
    context.msaaSamples = options.msaaSamples;
    context.softwareMsaaSamples = options.softwareMsaaSamples;
    context.title = options.title;
    try {
        _context = render::GlContext::Create(context);
    } catch (const render::GlError&) {
        // The held subsystem keeps the failed driver up; without it the context may fall back to another one.
        if (!videoHeld) throw;
        releaseVideo();
        _context = render::GlContext::Create(context);
    }
    // Held until the context exists, so that video does not close and reconnect between the fit
    // and the creation.
    releaseVideo();
    SDL_SetWindowMinimumSize(_context->window(), MIN_SIZE, MIN_SIZE);
    _windowId = SDL_GetWindowID(_context->window());
    // Asked from SDL, because the window may not have got the size that was requested.
    _windowedSize = windowSize();
    // With no remembered size the opening size is the baseline, so a window nobody resized writes
    // no file.
    _unchangedSize = remembered.value_or(_windowedSize);
}

DesktopWindow::~DesktopWindow() {
    SaveSize();
}

void DesktopWindow::LogDeferredWarnings() {
    if (!_deferredWarning.empty()) Log::Warning(std::exchange(_deferredWarning, {}));
}

void DesktopWindow::Show() {
    if (!_context->shown()) SDL_ShowWindow(_context->window());
}

// With down, up, down, up queued in one frame, the first pump handles the first down and holds its
// up; the second handles that up and the next down, then holds the last up for the third.
void DesktopWindow::PumpEvents(ui::PointerSource& pointer) {
    _pressedThisPump = false;
    if (_heldEvent) {
        // Moved out before the loop, which may need the slot for another release. It goes first
        // because it is older than anything still in SDL's queue.
        const std::unique_ptr<SDL_Event> held = std::move(_heldEvent);
        HandleEvent(*held, pointer);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Pollers of the pointer (the advert card) would never see a press released within the same frame. What
        // follows the release stays in SDL's queue, so the order of events is kept.
        if (_pressedThisPump && LiftsFinger(event)) {
            if (!_heldEvent) _heldEvent = std::make_unique<SDL_Event>();
            *_heldEvent = event;
            return;
        }
        HandleEvent(event, pointer);
    }
}

// These tests must match the ones under which HandleEvent sends Up; a looser test would hold back
// events that release nothing. An empty _finger equals no touch id.
bool DesktopWindow::LiftsFinger(const SDL_Event& event) const {
    if (event.type == SDL_MOUSEBUTTONUP)
        return _mouseDown && event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT;
    if (event.type == SDL_FINGERUP) return _finger == event.tfinger.fingerId;
    return false;
}

// Callers mark the mouse or touch as down before this, and the resume leaves that mark alone.
void DesktopWindow::PressFinger(glm::vec2 position, ui::PointerSource& pointer) {
    // A press on the window means it is in front, whatever the order its focus notice comes in: a resume after
    // the press would end the gesture the press began.
    SetPaused(false, pointer);
    _pressedThisPump = true;
    _lastPosition = position;
    pointer.Down(position);
}

void DesktopWindow::HandleEvent(const SDL_Event& event, ui::PointerSource& pointer) {
    switch (event.type) {
        case SDL_QUIT:
            _closeRequested = true;
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event, pointer);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true, pointer);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false, pointer);
            break;
        case SDL_KEYDOWN:
            HandleKey(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; they are taken as touches.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // One finger at a time: a press is ignored while the mouse or a touch is already down.
            if (_mouseDown || _finger) break;
            _mouseDown = true;
            PressFinger(ToScreen(event.button.x, event.button.y), pointer);
            break;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            const glm::vec2 position = ToScreen(event.motion.x, event.motion.y);
            // Motion that lands on the last position sent is dropped, so the pointer gets no empty
            // moves.
            if (position == _lastPosition) break;
            _lastPosition = position;
            pointer.Move(position);
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // No press is being followed, for instance because a pause has already lifted it; a
            // second Up must not be sent.
            if (!_mouseDown) break;
            _mouseDown = false;
            _lastPosition = ToScreen(event.button.x, event.button.y);
            pointer.Up(_lastPosition);
            break;
        case SDL_FINGERDOWN:
            if (_mouseDown || _finger) break;
            _finger = event.tfinger.fingerId;
            PressFinger(TouchToScreen(event.tfinger.x, event.tfinger.y), pointer);
            break;
        case SDL_FINGERMOTION: {
            // A second touch has another id, so it neither moves nor lifts the finger.
            if (_finger != event.tfinger.fingerId) break;
            const glm::vec2 position = TouchToScreen(event.tfinger.x, event.tfinger.y);
            if (position == _lastPosition) break;
            _lastPosition = position;
            pointer.Move(position);
            break;
        }
        case SDL_FINGERUP:
            if (_finger != event.tfinger.fingerId) break;
            _finger.reset();
            _lastPosition = TouchToScreen(event.tfinger.x, event.tfinger.y);
            pointer.Up(_lastPosition);
            break;
        default:
            break;
    }
}

void DesktopWindow::HandleWindowEvent(const SDL_Event& event, ui::PointerSource& pointer) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _closeRequested = true;
            Application::Quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Fullscreen sizes are left out so that the file keeps the windowed one, and sizes
            // ReadSize would refuse are left out too.
            if (!_fullscreen && InRange(event.window.data1) && InRange(event.window.data2))
                _windowedSize = {event.window.data1, event.window.data2};
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true, pointer);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPaused(false, pointer);
            break;
        default:
            break;
    }
}

void DesktopWindow::HandleKey(const SDL_Event& event) {
    // Without this, holding F11 would keep flipping fullscreen and holding Escape would send back
    // presses repeatedly.
    if (event.key.repeat != 0) return;
    const SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        Input::PressBackKey();
    } else if (key == SDLK_F11 ||
               ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0)) {
        ToggleFullscreen();
    }
}

// Only a change gets through, so a focus loss followed by a minimise pauses once.
void DesktopWindow::SetPaused(bool paused, ui::PointerSource& pointer) {
    if (paused == _paused) return;
    _paused = paused;
    pointer.Pause(paused);
    // The finger is gone with the focus: its release may never reach us, so it is lifted where it was.
    if (paused && (_mouseDown || _finger)) {
        // Both marks are cleared so that a release arriving later is ignored by HandleEvent.
        _mouseDown = false;
        _finger.reset();
        pointer.Up(_lastPosition);
    }
}

void DesktopWindow::ToggleFullscreen() {
    const Uint32 flags = _fullscreen ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(_context->window(), flags) != 0) {
        Log::Warning("window: fullscreen toggle failed: {}", SDL_GetError());
        return;
    }
    // Flipped only after SDL succeeded, so a failed switch leaves the flag matching the window.
    _fullscreen = !_fullscreen;
}

glm::ivec2 DesktopWindow::windowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_context->window(), &w, &h);
    return {w, h};
}

// A drawable 1080 wide in a window 540 wide gives 2. An empty size, which has no ratio, counts as
// 1.
float DesktopWindow::pixelScale() const {
    const glm::ivec2 window = windowSize();
    const glm::ivec2 drawable = drawableSize();
    if (window.x <= 0 || drawable.x <= 0) return 1.0f;
    return static_cast<float>(drawable.x) / static_cast<float>(window.x);
}

int DesktopWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(_context->window(), &mode) != 0) return 0;
    return std::max(0, mode.refresh_rate);
}

// With a 540x960 window and a 1080x1920 drawable, (100, 200) becomes (200, 1520): x doubles, and y
// is flipped to 760 before doubling. An empty window returns the position unchanged instead of
// dividing by zero.
glm::vec2 DesktopWindow::WindowToScreen(glm::vec2 position, glm::ivec2 window, glm::ivec2 drawable) {
    if (window.x <= 0 || window.y <= 0) return position;
    const glm::vec2 units(window);
    const glm::vec2 pixels(drawable);
    return {position.x * pixels.x / units.x, (units.y - position.y) * pixels.y / units.y};
}

// On a 1080x1920 drawable, the touch (0.25, 0.25) becomes (270, 1440).
glm::vec2 DesktopWindow::TouchToScreen(glm::vec2 position, glm::ivec2 drawable) {
    const glm::vec2 pixels(drawable);
    return {position.x * pixels.x, (1.0f - position.y) * pixels.y};
}

// Both sizes are asked for on each call, so a resize takes effect with the next event.
glm::vec2 DesktopWindow::ToScreen(int x, int y) const {
    return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, windowSize(), drawableSize());
}

glm::vec2 DesktopWindow::TouchToScreen(float x, float y) const {
    return TouchToScreen({x, y}, drawableSize());
}

// Having nothing to save counts as success. The baseline moves only after a successful write, so a
// failed one is tried again by the next call.
bool DesktopWindow::SaveSize() {
    if (!_sizeFile || _unchangedSize == _windowedSize) return true;
    if (!StoreSize(*_sizeFile, _windowedSize)) return false;
    _unchangedSize = _windowedSize;
    return true;
}

}  // namespace engine::window
