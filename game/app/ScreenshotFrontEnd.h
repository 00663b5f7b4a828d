#pragma once
// Renders a run without a window: a hidden GL context at the phone's size (SDL's offscreen driver where there is no
// display), the game stepped at the fixed headless rate for --frames frames (the autoplay playing when asked), and
// the last frame written as a PNG to the --screenshot path. Same options, same seed: the same picture.
#include "game/app/CommandLine.h"

namespace clackway {

struct RunTape;

// Pixel size of screenshots: a portrait phone at half resolution, whatever the machine's display.
inline constexpr int SCREENSHOT_WIDTH = 540;
inline constexpr int SCREENSHOT_HEIGHT = 960;

// Runs the screenshot (commandLine.screenshot must be set); the program's exit code: 0 written, 1 when no GL context
// comes up, the file cannot be written, an error was logged or the autoplay gave up. A tape (may be null) records
// the run.
int RunScreenshot(const CommandLine& commandLine, RunTape* tape = nullptr);

}  // namespace clackway
