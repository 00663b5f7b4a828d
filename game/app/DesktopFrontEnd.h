#pragma once
// Plays the game in the desktop window at real time. Each frame pumps the window's events into the game, steps it
// by the real frame time (clamped), draws and shows the frame, then waits as the application's frame rate and
// vertical sync switches ask (see FrameLimiter::PacedRate).
// With --autoplay the built-in player plays in the window until its run is over; then the mouse has the game, or,
// with --quit-after-autoplay, the window closes. A replay closes the window when its recording is over.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/window/DesktopWindow.h"
#include "game/app/CommandLine.h"

namespace clackway {

struct RunTape;

// Real frame times above this (a stall, a window being dragged) count as this long, so the game never leaps.
inline constexpr float MAX_FRAME_SECONDS = 0.1f;

// Opens the game's window, its size remembered in the data folder; null, with the reason in `why`, where this
// machine has no display or no GL context comes up on it.
std::unique_ptr<engine::window::DesktopWindow> OpenDesktopWindow(std::string& why);
// What the game's window opens with: its size remembered in `dataFolder`; `early`, for a start whose data folder
// does not exist yet, keeps the window hidden until Show and its warnings until LogDeferredWarnings.
engine::window::DesktopWindow::Options GameWindowOptions(const std::filesystem::path& dataFolder, bool early);
// OpenDesktopWindow for a start that opens the window before its data folder exists: the size is read from `dataFolder`
// (nothing is created there), the window stays hidden until Show, and a damaged size file is logged by
// LogDeferredWarnings, once the log has its file.
std::unique_ptr<engine::window::DesktopWindow> OpenDesktopWindowEarly(const std::filesystem::path& dataFolder,
                                                                      std::string& why);

// Runs the game in the window until it is closed or the game quits; the program's exit code (0: a clean quit; 1:
// with --quit-after-autoplay, the autoplay gave up or an error was logged).
// A tape records the run, or plays a recording back (then the window's input is ignored but for closing it).
int RunDesktop(const CommandLine& commandLine, engine::window::DesktopWindow& window, RunTape* tape = nullptr);

}  // namespace clackway
