#pragma once
// The whole program behind main(): the command line, the content check, the data folder and the log, then the
// window, the screenshot or the headless run. Kept out of main() so that tests can run it with any arguments and read
// its exit code.
#include <span>

namespace clackway {

// Exit codes of the program.
enum class ExitCode : int {
    // Done (or the usage was asked for).
    Ok = 0,
    // The run logged an error, stalled or gave up, or something unexpected stopped it.
    Failed = 1,
    // A bad command line, a bad CLACKWAY_ADS or broken content: nothing was started or saved.
    Usage = 2,
};

// Runs the program on argv (argv[0] is the program's name) and answers its exit code. A bad command line, a bad
// advert mode or broken content stop it before the data folder is created or touched.
int RunProgram(std::span<const char* const> args);

}  // namespace clackway
