#pragma once
// Runs the game without a window: frames are stepped at the fixed headless rate as fast as the machine allows,
// with the autoplay playing, or for a set number of frames without it.
#include <future>

#include "game/app/CommandLine.h"

namespace engine::resources {
class Resources;
}

namespace clackway {

struct RunTape;

// Reads every content file the game opens (settings, catalogues, templates, every level with its stage, the
// scene layouts), so that a missing or broken one stops the start before anything is saved. Throws the
// ContentError naming the file and the field.
void CheckContent(engine::resources::Resources& resources);
// CheckContent on a worker thread, for a start that has other work to do meanwhile; get() rethrows what it threw.
// Nothing else may use the resources until then (the check fills their cache).
[[nodiscard]] std::future<void> StartContentCheck(engine::resources::Resources& resources);

// Builds the game and runs it (the content checked first), recording it or playing a recording back when the tape
// says so; the program's exit code (0 done, 1 an error logged, a stall or an autoplay that gave up).
int RunHeadless(const CommandLine& commandLine, RunTape* tape = nullptr);

}  // namespace clackway
