#pragma once
// Runs the game without a window: frames are stepped at the fixed headless rate as fast as the machine allows,
// with the autoplay playing, or for a set number of frames without it.
#include "game/app/CommandLine.h"

namespace clackway {

// Checks the content, builds the game and runs it; the program's exit code (0 done, 1 an error or an autoplay that
// gave up, 2 bad content).
int RunHeadless(const CommandLine& commandLine);

}  // namespace clackway
