#pragma once
// The game's window on a desktop: a visible, resizable, high-DPI aware OpenGL window, portrait 9:16 by default,
// whose windowed size is remembered in a small file of the data folder. Its event pump turns the desktop into a
// phone: the left mouse button (or one touch) is the finger, Escape and the back button are the back key, losing
// focus is the application pause, F11 and Alt+Enter toggle fullscreen, closing the window asks the game to quit.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/GlContext.h"

union SDL_Event;

namespace engine::ui {
class PointerSource;
}

namespace engine::window {

class DesktopWindow {
public:
    // The phone's portrait shape at half a common phone's resolution.
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    // Bounds of a remembered size; anything outside reads as a damaged file.
    static constexpr int MIN_SIZE = 120;
    static constexpr int MAX_SIZE = 16384;
    // The file, in the data folder, that remembers the windowed size.
    static constexpr const char* SIZE_FILE_NAME = "window.json";

    // What to open. The remembered size, when the file holds one, wins over width and height.
    struct Options {
        int width = DEFAULT_WIDTH;
        int height = DEFAULT_HEIGHT;
        bool visible = true;
        int msaaSamples = 4;
        // The samples to use instead on a software rasteriser (see render::GlContext::Options); none keeps
        // msaaSamples.
        std::optional<int> softwareMsaaSamples;
        std::string title = "Clackway";
        // Where the windowed size is read from and saved to; none: not remembered.
        std::optional<std::filesystem::path> sizeFile;
        // A damaged size file's warning waits for LogDeferredWarnings: for a start that opens the window before
        // the log has its file.
        bool deferWarnings = false;
    };

    // Whether a desktop display can be opened here; when not, `why` (if given) says what is missing. SDL's
    // offscreen and dummy drivers do not count, nor (on X11/Wayland systems) a session without DISPLAY or
    // WAYLAND_DISPLAY.
    static bool DisplayAvailable(std::string* why = nullptr);

    // The remembered size in the file, or nothing (no file; a damaged one is logged).
    static std::optional<glm::ivec2> LoadSize(const std::filesystem::path& file);
    // The same, with a damaged file's warning written to `warning` instead of the log.
    static std::optional<glm::ivec2> ReadSize(const std::filesystem::path& file, std::string& warning);
    // Writes the size atomically; false (logged) when the write failed.
    static bool StoreSize(const std::filesystem::path& file, glm::ivec2 size);

    // Opens the window at the remembered or given size, shrunk to fit the display's usable area with its shape
    // kept. Throws render::GlError when no window or context comes up.
    explicit DesktopWindow(const Options& options);
    // Saves the windowed size (see SaveSize).
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    render::GlContext& context() noexcept { return *_context; }

    // Logs the warnings Options::deferWarnings held back (once).
    void LogDeferredWarnings();
    // Puts a window opened hidden on show; nothing when it is shown already.
    void Show();

    // Handles every pending event of the desktop, feeding the pointer; call once per frame before the engine's.
    // The release of a press made in the same pump, and every event after it, wait for the next pump: a click
    // quicker than a frame is still seen held for one frame by whatever polls the pointer.
    void PumpEvents(ui::PointerSource& pointer);
    // One event, as PumpEvents handles it (a release is never held back here).
    void HandleEvent(const SDL_Event& event, ui::PointerSource& pointer);

    // True once the window was closed (or the desktop session asked the program to quit).
    bool closeRequested() const noexcept { return _closeRequested; }
    bool fullscreen() const noexcept { return _fullscreen; }
    void ToggleFullscreen();
    // True while focus is away (the application pause is on).
    bool paused() const noexcept { return _paused; }

    // The window's size in screen units and its drawable size in pixels.
    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const { return _context->drawableSize(); }
    // Drawable pixels per screen unit (2 on a typical high-DPI display).
    float pixelScale() const;
    // The refresh rate of the display the window is on, in hertz; 0 when the driver does not say.
    int refreshRate() const;
    // The last size the window had while it was not fullscreen.
    glm::ivec2 windowedSize() const noexcept { return _windowedSize; }

    // Writes the windowed size to the size file when the player changed it (from the remembered size, or from the
    // size the window opened at); false when that write failed.
    bool SaveSize();

    // A window position (screen units, y down) as a screen position in drawable pixels, y up; on a high-DPI display
    // the drawable has more pixels than the window has units.
    static glm::vec2 WindowToScreen(glm::vec2 position, glm::ivec2 window, glm::ivec2 drawable);
    // A touch position (0..1 across the window, y down) as a screen position in drawable pixels, y up.
    static glm::vec2 TouchToScreen(glm::vec2 position, glm::ivec2 drawable);

private:
    // The two mappings above, with this window's sizes.
    glm::vec2 ToScreen(int x, int y) const;
    glm::vec2 TouchToScreen(float x, float y) const;
    void HandleWindowEvent(const SDL_Event& event, ui::PointerSource& pointer);
    void HandleKey(const SDL_Event& event);
    void SetPaused(bool paused, ui::PointerSource& pointer);
    // A press of the finger (the mouse, or one touch) at a screen position.
    void PressFinger(glm::vec2 position, ui::PointerSource& pointer);
    // Whether the event lifts the finger that is down now.
    bool LiftsFinger(const SDL_Event& event) const;

    std::unique_ptr<render::GlContext> _context;
    std::optional<std::filesystem::path> _sizeFile;
    std::string _deferredWarning;
    // What the file held, else the size the window opened at: what needs no saving.
    glm::ivec2 _unchangedSize{DEFAULT_WIDTH, DEFAULT_HEIGHT};
    glm::ivec2 _windowedSize{DEFAULT_WIDTH, DEFAULT_HEIGHT};
    std::uint32_t _windowId = 0;
    bool _closeRequested = false;
    bool _fullscreen = false;
    bool _paused = false;
    // The finger: held by the mouse or by one touch (the touch's id), with the last position sent.
    bool _mouseDown = false;
    std::optional<std::int64_t> _finger;
    glm::vec2 _lastPosition{0.0f};
    // The finger went down during the current pump.
    bool _pressedThisPump = false;
    // Where the events held back by the last pump begin (the finger's release), handled first by the next one.
    std::unique_ptr<SDL_Event> _heldEvent;
};

}  // namespace engine::window
